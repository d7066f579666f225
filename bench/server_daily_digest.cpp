// What knowing a day's game by its digest adds to a daily submission: reading the recording
// (which the server does anyway, to check the day's seed) beside reading it and taking the
// digest of its inputs, and the replay every submission costs. Under callgrind (collection off
// at start) instructions per recording.
#include <benchmark/benchmark.h>

#include "instruction_count.h"
#include "replay/bot_recording.h"
#include "replay/recording.h"
#include "replay/verify.h"
#include "server/daily_board.h"
#include "tests/helpers/headless_scene.h"

namespace {

const TSBotRecording& typicalGame() {
  static const TSBotRecording game = TSRecordBotGame(TSHeadlessTestContext(7), 7, 600);
  return game;
}

// The baseline: the recording read, as the check of its seed reads it.
void BM_ReadDayGame(benchmark::State& state) {
  const std::string& bytes = typicalGame().bytes;
  for (auto _ : state) {
    TSCountedWork counted;
    benchmark::DoNotOptimize(TSReadRecording(bytes));
  }
  state.counters["recordingBytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ReadDayGame)->Unit(benchmark::kMicrosecond);

// Read and its digest taken, as a daily submission now does.
void BM_ReadAndDigestDayGame(benchmark::State& state) {
  const std::string& bytes = typicalGame().bytes;
  for (auto _ : state) {
    TSCountedWork counted;
    benchmark::DoNotOptimize(TSRecordedDailyGame(bytes));
  }
}
BENCHMARK(BM_ReadAndDigestDayGame)->Unit(benchmark::kMicrosecond);

// The replay that verifies it, for scale.
void BM_VerifyDayGame(benchmark::State& state) {
  const TSBotRecording& game = typicalGame();
  for (auto _ : state) {
    TSCountedWork counted;
    if (!TSVerifyRecording(game.bytes).ok) state.SkipWithError("the game does not replay");
  }
  state.counters["gameSeconds"] = game.sceneSeconds;
}
BENCHMARK(BM_VerifyDayGame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
