// Verifying recordings headless, as a server checks a submitted score, side by side with the
// bot playing the same games live: game seconds per CPU second for each, and under callgrind
// (collection off at start) instructions per game second. The games are recorded once,
// untimed and uncounted, before the runs.
#include <benchmark/benchmark.h>

#include <vector>

#include "instruction_count.h"
#include "play/headless_bot.h"
#include "replay/bot_recording.h"
#include "replay/verify.h"
#include "tests/helpers/headless_scene.h"

namespace {

constexpr uint64_t kFirstSeed = 7;
constexpr int kGames = 8;

const std::vector<TSBotRecording>& recordedGames() {
  static const std::vector<TSBotRecording> games = [] {
    std::vector<TSBotRecording> all;
    for (int i = 0; i < kGames; ++i) {
      all.push_back(TSRecordBotGame(TSHeadlessTestContext(kFirstSeed + i), kFirstSeed + i, 3600));
    }
    return all;
  }();
  return games;
}

void BM_VerifyRecordedGame(benchmark::State& state) {
  const auto& games = recordedGames();
  double gameSeconds = 0;
  size_t next = 0;
  for (auto _ : state) {
    const TSBotRecording& game = games[next++ % games.size()];
    TSCountedWork counted;
    const TSReplayVerdict verdict = TSVerifyRecording(game.bytes);
    counted.setUnits(verdict.gameSeconds);
    if (!verdict.ok || verdict.finalScore != game.score)
      state.SkipWithError(verdict.reason.c_str());
    gameSeconds += verdict.gameSeconds;
  }
  state.counters["gameSecondsPerCpuSecond"] =
      benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["bytesPerGameMinute"] = [&] {
    double bytes = 0, seconds = 0;
    for (const auto& g : games)
      bytes += static_cast<double>(g.bytes.size()), seconds += g.sceneSeconds;
    return bytes / (seconds / 60);
  }();
}
BENCHMARK(BM_VerifyRecordedGame)->Unit(benchmark::kMillisecond);

// The same games played live by the bot, for the side-by-side figure.
void BM_AutoplaySameGames(benchmark::State& state) {
  recordedGames();
  double gameSeconds = 0;
  uint64_t i = 0;
  for (auto _ : state) {
    const uint64_t seed = kFirstSeed + (i++ % kGames);
    const TSGameContext context = TSHeadlessTestContext(seed);
    TSCountedWork counted;
    TSHeadlessDriver driver(context);
    TSHeadlessBot bot(driver, seed);
    driver.startScene();
    while (driver.scene()->state() != TSGameStateGameOver && driver.sceneTime() < 3600)
      bot.advance();
    counted.setUnits(driver.sceneTime());
    gameSeconds += driver.sceneTime();
  }
  state.counters["gameSecondsPerCpuSecond"] =
      benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoplaySameGames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
