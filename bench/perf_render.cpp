// Drawing a busy frame of the real game scene with SDL's software renderer at 2 pixels per
// point: a full board, a row held mid-drag (its wrap-around clones showing), a figure falling,
// score pop-ups and the display, on a phone and on a tablet.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/settings_store.h"
#include "model/board.h"
#include "model/geometry.h"
#include "platform/sdl/font_library.h"
#include "platform/sdl/scene_renderer.h"
#include "play/headless_driver.h"
#include "play/saved_game.h"
#include "scene_bench_env.h"

namespace {

// A board filled to row 8, with one group of three about to match in the bottom row.
void storeBusyBoard(int columns) {
  const char letters[] = {'G', 'Y', 'Z', 'O', 'R'};
  std::string tokens;
  for (int row = 0; row <= 8; ++row) {
    for (int column = 0; column < columns; ++column) {
      if (!tokens.empty()) tokens += ";";
      const char color = row == 0 && column < 3 ? 'B' : letters[(column + 2 * row) % 5];
      tokens += std::string("(N:") + color + ":?:" + std::to_string(column) + ":" +
                std::to_string(row) + ")";
    }
  }
  TSSettingsStore::standard().setObject(kTSSavedGameKey,
                                        TSSavedGameLine({12340, 20, 80, 3, tokens}));
}

bool resting(const TSGameScene& scene) {
  return scene.state() == TSGameStateMatching && !scene.boardLocked() && !scene.gamePaused();
}

// Plays the scene into its busiest moment: matches removed with pop-ups, a figure falling and
// a row held halfway through a drag.
void makeBusy(TSHeadlessDriver& driver) {
  auto& scene = *driver.scene();
  driver.runUntil([&] { return resting(scene); }, 20);
  scene.forceSpawn();
  driver.run(0.3);
  const TSPoint start = positionOfSlot(SlotPositionMake(0, 4));
  driver.touchDown(start);
  for (int i = 1; i <= 8; ++i) {
    driver.touchMove({start.x + 5.0f * static_cast<float>(i), start.y});
    driver.step();
  }
}

size_t nodeCount(const TSNode& node) {
  size_t count = 1;
  for (const auto& child : node.children()) count += nodeCount(*child);
  return count;
}

void drawBusyFrame(benchmark::State& state, bool tablet) {
  TSInstallHeadlessServices(3, tablet);
  storeBusyBoard(tablet ? 7 : 6);
  TSHeadlessDriver driver;
  driver.startScene();
  makeBusy(driver);

  const TSSize size = driver.scene()->size();
  const int scale = 2;
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(size.width) * scale,
                                                       static_cast<int>(size.height) * scale, 32,
                                                       SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
  {
    TSSceneRenderer renderer(sdl, scale, TSAssetImageProvider::forThisDevice(),
                             std::make_shared<TSFontLibrary>());
    renderer.drawScene(*driver.scene());  // loads the textures and the text once
    for (auto _ : state) {
      renderer.drawScene(*driver.scene());
      SDL_RenderPresent(sdl);
      renderer.endFrame();
      benchmark::ClobberMemory();
    }
  }
  state.counters["nodes"] = static_cast<double>(nodeCount(*driver.scene()));
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(target);
  driver.touchUp();
}

void BM_DrawBusyFramePhone2x(benchmark::State& state) {
  drawBusyFrame(state, false);
}
void BM_DrawBusyFrameTablet2x(benchmark::State& state) {
  drawBusyFrame(state, true);
}

}  // namespace

BENCHMARK(BM_DrawBusyFramePhone2x)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_DrawBusyFrameTablet2x)->Unit(benchmark::kMillisecond)->Repetitions(5);

BENCHMARK_MAIN();
