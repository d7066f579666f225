// Whole games played by the headless bot from the first board to game over, without the
// simulator's invariant checks: games and seconds of scene time per CPU second (the benchmark's
// rates divide by CPU time, not wall time). Under callgrind: instructions per scene second.
#include <benchmark/benchmark.h>

#include "instruction_count.h"
#include "play/headless_bot.h"
#include "play/headless_driver.h"
#include "tests/helpers/headless_scene.h"

namespace {

void BM_AutoplayGame(benchmark::State& state) {
  double sceneSeconds = 0;
  uint64_t turns = 0;
  uint64_t seed = 7;
  for (auto _ : state) {
    TSHeadlessDriver driver(TSHeadlessTestContext(seed));
    TSHeadlessBot bot(driver, seed++);
    driver.startScene();
    TSCountedWork counted;
    while (driver.scene()->state() != TSGameStateGameOver && driver.sceneTime() < 3600) {
      bot.advance();
    }
    counted.setUnits(driver.sceneTime());
    sceneSeconds += driver.sceneTime();
    turns += driver.scene()->turn();
  }
  state.counters["games"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // Seconds of scene time per CPU second of play.
  state.counters["sceneSecondsPerCpuSecond"] =
      benchmark::Counter(sceneSeconds, benchmark::Counter::kIsRate);
  state.counters["turnsPerGame"] =
      static_cast<double>(turns) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AutoplayGame)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
