// What the board's effects cost: the pop-ups, banner and blast of one removal burst on a full
// phone board, and the staggered pause and resume fades, each run until they have cleaned up.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/device.h"
#include "engine/scene.h"
#include "engine/scene_view.h"
#include "model/board.h"
#include "model/board_game.h"

namespace {

constexpr double kFrame = 1.0 / 60;

class FixedGame : public TSBoardGame {
 public:
  TSSize boardSceneSize() const override { return {320, 568}; }
  LevelSpec boardCurrentLevel() const override { return kLevelTable[0]; }
};

/// A presented phone scene whose board holds a full 6 x 10 stack of orbs.
struct Stage {
  Stage() {
    scene = TSScene::sceneWithSize({320, 568});
    scene->physicsWorld().setSpeed(0);
    view.presentScene(scene);
    board = TSGameBoard::boardWithGame(context, game);
    scene->addChild(board);
    for (uint32_t row = 0; row < 10; ++row) {
      for (uint32_t column = 0; column < 6; ++column) {
        auto orb = TSOrbNode::orbWithType(context, TSOrbTypeNormal, (row + column) % 8,
                                          TSOrbColorNone, {column, row});
        board->setOrb(orb, {column, row});
      }
    }
    view.advanceFrame(now);
  }

  void runFor(double seconds) {
    for (double end = now + seconds; now < end;) view.advanceFrame(now += kFrame);
  }

  TSContextRef context = std::make_shared<const TSEngineContext>(
      TSHeadlessEngineContext(TSDeviceClassPhone, 0, nullptr));
  std::shared_ptr<FixedGame> game = std::make_shared<FixedGame>();
  std::shared_ptr<TSScene> scene;
  std::shared_ptr<TSGameBoard> board;
  TSSceneView view{{320, 568}};
  double now = 0;
};

void BM_RemovalBurst(benchmark::State& state) {
  Stage stage;
  const auto orbs = stage.board->orbs();
  for (auto _ : state) {
    for (size_t i = 0; i < 20; ++i) stage.board->showScore(30, *orbs[i]);
    stage.board->runBomb(TSBombTypePlus, {}, {2, 5});
    stage.board->showExtraScore(600);
    stage.runFor(0.75);  // every pop-up and blast has removed itself by now
  }
  state.counters["children"] = static_cast<double>(stage.board->children().size());
}
BENCHMARK(BM_RemovalBurst)->Unit(benchmark::kMicrosecond);

void BM_PauseAndResume(benchmark::State& state) {
  Stage stage;
  for (auto _ : state) {
    stage.board->pauseBoard();
    stage.runFor(0.85);
    stage.board->resumeBoard();
    stage.runFor(1.1);
  }
}
BENCHMARK(BM_PauseAndResume)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
