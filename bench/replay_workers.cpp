// Verifications per second with 1, 2, 4 and 8 workers in one process, each verification in a
// context of its own (as tessilo-server's --verify-workers runs them), beside the same work
// behind one lock. Every worker verifies the
// same eight recorded bot games; scripts/verify_workers.sh prints the figures with the
// instructions one verification costs.
#include <benchmark/benchmark.h>

#include <mutex>
#include <string>
#include <vector>

#include "instruction_count.h"
#include "presentation/table_image_provider.h"
#include "replay/bot_recording.h"
#include "replay/verify.h"
#include "services/game_context.h"

namespace {

constexpr uint64_t kFirstSeed = 7;
constexpr int kGames = 8;

const std::vector<std::string>& recordedGames() {
  static const std::vector<std::string> games = [] {
    std::vector<std::string> all;
    for (int i = 0; i < kGames; ++i) {
      const TSGameContext context = TSMakeGameContext(TSHeadlessEngineContext(
          TSDeviceClassPhone, 0, std::make_shared<TSTableImageProvider>(TSDeviceClassPhone)));
      all.push_back(TSRecordBotGame(context, kFirstSeed + i, 3600).bytes);
    }
    return all;
  }();
  return games;
}

// One iteration verifies the eight games, each worker starting at a game of its own.
void BM_VerifyOnWorkers(benchmark::State& state) {
  const auto& games = recordedGames();
  const auto first = static_cast<size_t>(state.thread_index());
  for (auto _ : state) {
    for (size_t i = 0; i < games.size(); ++i) {
      TSCountedWork counted;
      const TSReplayVerdict verdict = TSVerifyRecording(games[(first + i) % games.size()]);
      if (!verdict.ok) state.SkipWithError(verdict.reason.c_str());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(games.size()));
}
// The baseline: the same work with every verification behind one lock, as the process ran them
// while they shared its instances.
void BM_VerifyBehindOneLock(benchmark::State& state) {
  static std::mutex oneAtATime;
  const auto& games = recordedGames();
  const auto first = static_cast<size_t>(state.thread_index());
  for (auto _ : state) {
    for (size_t i = 0; i < games.size(); ++i) {
      std::lock_guard guard(oneAtATime);
      const TSReplayVerdict verdict = TSVerifyRecording(games[(first + i) % games.size()]);
      if (!verdict.ok) state.SkipWithError(verdict.reason.c_str());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(games.size()));
}
BENCHMARK(BM_VerifyBehindOneLock)
    ->Threads(1)
    ->Threads(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_VerifyOnWorkers)
    ->Threads(1)
    ->Threads(2)
    ->Threads(4)
    ->Threads(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
