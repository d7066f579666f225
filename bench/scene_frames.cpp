// What the headless game scene costs per frame: a whole seeded game of forced spawns, one frame
// of a full board at rest, and one frame while a figure falls onto it.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/settings_store.h"
#include "instruction_count.h"
#include "model/board.h"
#include "model/helpers.h"
#include "play/headless_driver.h"
#include "play/saved_game.h"
#include "tests/helpers/headless_scene.h"

namespace {

// True when the scene can take a new figure: it is matching, the board is unlocked and the game is
// not paused. The benchmarks below call forceSpawn only after waiting for this.
bool resting(const TSGameScene& scene) {
  return scene.state() == TSGameStateMatching && !scene.boardLocked() && !scene.gamePaused();
}

// Each iteration plays another seed (1, 2, 3 and so on), so the figures average over different
// games.
void BM_ForcedSpawnGame(benchmark::State& state) {
  uint64_t frames = 0;
  uint64_t seed = 1;
  for (auto _ : state) {
    TSHeadlessDriver driver(TSHeadlessTestContext(seed++));
    driver.startScene();
    // The frame count is known only when the game ends, so units start at 0 and are set after the
    // loop. Making the driver and starting the scene are timed but come before this count.
    TSCountedWork counted(0);
    // The 600 limit on scene time ends a game that never reaches game over.
    while (driver.scene()->state() != TSGameStateGameOver && driver.sceneTime() < 600) {
      if (resting(*driver.scene())) driver.scene()->forceSpawn();
      driver.step();
    }
    counted.setUnits(static_cast<double>(driver.frame()));
    frames += driver.frame();
  }
  // A total over all iterations, so it grows with their number; fps is the figure to compare.
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames));
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ForcedSpawnGame)->Unit(benchmark::kMillisecond);

void BM_FrameFullBoardAtRest(benchmark::State& state) {
  TSGameContext context = TSHeadlessTestContext(1);
  // The board must be stored before startScene for the scene to begin on it.
  storeFullBoard(*context.settings);
  TSHeadlessDriver driver(context);
  driver.startScene();
  driver.runUntil([&] { return resting(*driver.scene()); }, 10);
  state.counters["orbs"] = static_cast<double>(driver.scene()->board()->orbs().size());
  for (auto _ : state) {
    TSCountedWork counted;
    driver.step();
  }
}
BENCHMARK(BM_FrameFullBoardAtRest)->Unit(benchmark::kMicrosecond);

void BM_FrameFigureFalling(benchmark::State& state) {
  TSGameContext context = TSHeadlessTestContext(1);
  storeFullBoard(*context.settings);
  TSHeadlessDriver driver(context);
  driver.startScene();
  driver.runUntil([&] { return resting(*driver.scene()); }, 10);
  for (auto _ : state) {
    // Also true on the first pass, since the setup above ends at rest, so that pass spawns the
    // first figure. Later, frames after landing are measured too, until the board rests again or
    // the game ends.
    if (resting(*driver.scene()) || driver.scene()->state() == TSGameStateGameOver) {
      state.PauseTiming();
      // Replaces whatever the last round left under this key, so each fall starts from the same
      // full board.
      context.settings->removeObjectForKey(kTSSavedGameKey);
      storeFullBoard(*context.settings);
      driver.startScene();
      driver.runUntil([&] { return resting(*driver.scene()); }, 10);
      driver.scene()->forceSpawn();
      driver.step();  // the figure drops
      state.ResumeTiming();
    }
    TSCountedWork counted;
    driver.step();
  }
}
BENCHMARK(BM_FrameFigureFalling)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
