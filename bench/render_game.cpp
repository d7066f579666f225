// Drawing a busy game frame with SDL's software renderer at 2 pixels per point: a full board of
// orbs of every kind (each with its clones, marker and highlight), the top display, score pop-ups
// and highlight flashes under way, at the phone's and the tablet's size.
// BM_RenderGameFrame draws one frozen frame; BM_RenderGamePlaying also advances the scene a
// frame at a time, so colour cycles, fades and pop-ups change what is drawn every frame. Each
// is drawn whole (cached:0) and through the scene cache, which redraws only what changed.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/device.h"
#include "engine/scene.h"
#include "engine/scene_view.h"
#include "instruction_count.h"
#include "model/board.h"
#include "model/board_game.h"
#include "model/helpers.h"
#include "model/levels.h"
#include "platform/assets/asset_image_provider.h"
#include "platform/assets/asset_paths.h"
#include "presentation/hud_node.h"
#include "tests/helpers/software_canvas.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kScale = 2;

class FixedGame : public TSBoardGame {
 public:
  explicit FixedGame(TSSize size) : size_(size) {}
  TSSize boardSceneSize() const override { return size_; }
  LevelSpec boardCurrentLevel() const override { return kLevelTable[0]; }

 private:
  TSSize size_;
};

/// A presented game-like scene: board full of orbs, top display, effects under way.
struct Stage {
  explicit Stage(bool tablet)
      : size(tablet ? TSSizeMake(768, 1024) : TSSizeMake(320, 568)),
        game(std::make_shared<FixedGame>(size)),
        view(size) {
    images = std::make_shared<TSAssetImageProvider>(TSAssetDirectory() / "GameAssets", tablet);
    context = std::make_shared<const TSEngineContext>(
        TSHeadlessEngineContext(tablet ? TSDeviceClassTablet : TSDeviceClassPhone, 0, images));
    scene = TSScene::sceneWithSize(size);
    scene->setBackgroundColor(TSColor::white());
    scene->physicsWorld().setSpeed(0);
    view.presentScene(scene);
    board = TSGameBoard::boardWithGame(context, game);
    scene->addChild(board);
    scene->addChild(TSHudNode::hudWithSize(context, size, [] { return uint32_t{0}; }));
    const uint32_t columns = tablet ? 7 : 6;
    for (uint32_t row = 0; row < board->rowsNumber(); ++row) {
      for (uint32_t column = 0; column < columns; ++column) {
        const uint32_t k = row * columns + column;
        auto orb = TSOrbNode::orbWithType(context, static_cast<int32_t>(k % 10), k % 8, (k + 3) % 8,
                                          {column, row});
        board->setOrb(orb, {column, row});
        if (orb->type() == TSOrbTypeMulticolor || orb->type() == TSOrbTypeChameleon) orb->spawn();
      }
    }
    startEffects();
    runFor(0.1);
  }

  // Pop-ups over a dozen orbs and a flash on every third one.
  void startEffects() {
    const auto orbs = board->orbs();
    for (size_t i = 0; i < orbs.size(); ++i) {
      if (i % 5 == 0) board->showScore(30, *orbs[i]);
      if (i % 3 == 0) orbs[i]->highlightWithColor(TSColor::white(), 0);
    }
  }
  void runFor(double seconds) {
    for (double end = now + seconds; now < end;) view.advanceFrame(now += kFrame);
  }

  TSSize size;
  std::shared_ptr<FixedGame> game;
  TSContextRef context;
  TSSceneView view;
  std::shared_ptr<TSAssetImageProvider> images;
  std::shared_ptr<TSScene> scene;
  std::shared_ptr<TSGameBoard> board;
  double now = 0;
};

void countFrames(benchmark::State& state) {
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_RenderGameFrame(benchmark::State& state) {
  Stage stage(state.range(0) != 0);
  TSSoftwareCanvas target(stage.size, kScale, stage.images, state.range(1) != 0);
  target.draw(*stage.scene);  // loads the images and the text once
  for (auto _ : state) {
    TSCountedWork counted;
    target.draw(*stage.scene);
    benchmark::ClobberMemory();
  }
  state.counters["orbs"] = static_cast<double>(stage.board->orbs().size());
  countFrames(state);
}
BENCHMARK(BM_RenderGameFrame)
    ->ArgNames({"tablet", "cached"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_RenderGamePlaying(benchmark::State& state) {
  Stage stage(state.range(0) != 0);
  TSSoftwareCanvas target(stage.size, kScale, stage.images, state.range(1) != 0);
  target.draw(*stage.scene);
  int frame = 0;
  for (auto _ : state) {
    TSCountedWork counted;
    if (++frame % 60 == 0) stage.startEffects();
    stage.view.advanceFrame(stage.now += kFrame);
    target.draw(*stage.scene);
    benchmark::ClobberMemory();
  }
  countFrames(state);
}
BENCHMARK(BM_RenderGamePlaying)
    ->ArgNames({"tablet", "cached"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
