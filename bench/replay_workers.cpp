// Verifications a second through the server's verification pool with 1, 2, 4 and 8 workers:
// a batch of recorded bot games is queued at once and the wall time until the last verdict is
// measured. While TSVerifyRecording runs one replay at a time per process (its process-wide game
// services), more workers wait on each other and the rate stays that of one; once replays run
// on a game context of their own, the rate should grow with the workers up to the cores.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <mutex>
#include <vector>

#include "replay/bot_recording.h"
#include "server/score_verifier.h"
#include "tests/helpers/headless_scene.h"

namespace {

constexpr uint64_t kFirstSeed = 7;
constexpr int kGames = 8;
constexpr int kBatch = 32;

const std::vector<TSBotRecording>& recordedGames() {
  static const std::vector<TSBotRecording> games = [] {
    std::vector<TSBotRecording> all;
    for (int i = 0; i < kGames; ++i) {
      TSInstallHeadlessServices(kFirstSeed + i);
      all.push_back(TSRecordBotGame(kFirstSeed + i, 3600));
    }
    return all;
  }();
  return games;
}

void BM_VerificationsThroughThePool(benchmark::State& state) {
  const auto& games = recordedGames();
  auto verifier = TSMakeScoreVerifier();
  TSVerificationPool pool(*verifier, static_cast<size_t>(state.range(0)), kBatch);
  int64_t verified = 0;
  for (auto _ : state) {
    std::mutex mutex;
    std::condition_variable done;
    int left = kBatch;
    bool allAccepted = true;
    for (int i = 0; i < kBatch; ++i) {
      const TSBotRecording& game = games[static_cast<size_t>(i) % games.size()];
      pool.submit(game.bytes, game.score, [&](const TSVerdict& verdict) {
        std::lock_guard<std::mutex> lock(mutex);
        allAccepted = allAccepted && verdict.accepted;
        if (--left == 0) done.notify_one();
      });
    }
    std::unique_lock<std::mutex> lock(mutex);
    done.wait(lock, [&] { return left == 0; });
    if (!allAccepted) state.SkipWithError("a recording was not accepted");
    verified += kBatch;
  }
  state.counters["verificationsPerSecond"] =
      benchmark::Counter(static_cast<double>(verified), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VerificationsThroughThePool)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
