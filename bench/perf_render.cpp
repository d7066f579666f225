// Drawing frames of the real game scene with SDL's software renderer at 2 pixels per point, on a
// phone and on a tablet: a board at rest, and a busy one (a row held mid-drag with its
// wrap-around clones showing, a figure falling, score pop-ups and the display).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/settings_store.h"
#include "instruction_count.h"
#include "model/board.h"
#include "model/geometry.h"
#include "platform/sdl/font_library.h"
#include "platform/sdl/scene_renderer.h"
#include "play/headless_driver.h"
#include "play/saved_game.h"
#include "scene_bench_env.h"

namespace {

// The top row of the stored board: the phone's is full to row 8, the tablet's (twice the slot
// edge, seven columns) to row 5, each a few rows under the top so that the game goes on.
int topRow(bool tablet) {
  return tablet ? 5 : 8;
}

// A board filled to its top row, with one group of three about to match in the bottom row.
void storeBusyBoard(bool tablet) {
  const char letters[] = {'G', 'Y', 'Z', 'O', 'R'};
  const int columns = tablet ? 7 : 6;
  std::string tokens;
  for (int row = 0; row <= topRow(tablet); ++row) {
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

// The board is drawn only while the game is on: a scene that reached game over (a board too
// full for the device) would measure the game-over screen instead.
bool boardShown(const TSGameScene& scene) {
  return scene.state() != TSGameStateGameOver && !scene.board()->isHidden();
}

void drawFrame(benchmark::State& state, bool tablet, bool busy) {
  TSInstallHeadlessServices(3, tablet);
  storeBusyBoard(tablet);
  TSHeadlessDriver driver;
  driver.startScene();
  driver.runUntil([&] { return resting(*driver.scene()); }, 20);
  if (busy) makeBusy(driver);
  if (!boardShown(*driver.scene()) || (!busy && !resting(*driver.scene()))) {
    state.SkipWithError("the scene is not on the board it should show");
    return;
  }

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
      TSCountedWork counted;
      renderer.drawScene(*driver.scene());
      SDL_RenderPresent(sdl);
      renderer.endFrame();
      benchmark::ClobberMemory();
    }
  }
  state.counters["nodes"] = static_cast<double>(nodeCount(*driver.scene()));
  state.counters["orbs"] = static_cast<double>(driver.scene()->board()->orbs().size());
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(target);
  if (busy) driver.touchUp();
}

void BM_DrawRestingFramePhone2x(benchmark::State& state) {
  drawFrame(state, false, false);
}
void BM_DrawRestingFrameTablet2x(benchmark::State& state) {
  drawFrame(state, true, false);
}
void BM_DrawBusyFramePhone2x(benchmark::State& state) {
  drawFrame(state, false, true);
}
void BM_DrawBusyFrameTablet2x(benchmark::State& state) {
  drawFrame(state, true, true);
}

}  // namespace

BENCHMARK(BM_DrawRestingFramePhone2x)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawRestingFrameTablet2x)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawBusyFramePhone2x)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawBusyFrameTablet2x)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
