// Whole games played by the headless bot from the first board to game over: games per second and
// how much faster than real time the scene runs.
#include <benchmark/benchmark.h>

#include "play/headless_bot.h"
#include "play/headless_driver.h"
#include "scene_bench_env.h"

namespace {

void BM_AutoplayGame(benchmark::State& state) {
  double sceneSeconds = 0;
  uint64_t turns = 0;
  uint64_t seed = 7;
  for (auto _ : state) {
    TSInstallHeadlessServices(seed);
    TSHeadlessDriver driver;
    TSHeadlessBot bot(driver, seed++);
    driver.startScene();
    while (driver.scene()->state() != TSGameStateGameOver && driver.sceneTime() < 3600) {
      bot.advance();
    }
    sceneSeconds += driver.sceneTime();
    turns += driver.scene()->turn();
  }
  state.counters["games"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // Seconds of scene time per second of wall time: the simulated-to-real ratio.
  state.counters["realTimeFactor"] = benchmark::Counter(sceneSeconds, benchmark::Counter::kIsRate);
  state.counters["turnsPerGame"] =
      static_cast<double>(turns) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AutoplayGame)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
