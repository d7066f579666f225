// Verifications per second with 1, 2, 4 and 8 workers in one process, each verification in a
// context of its own (as tessilo-server's --verify-workers runs them), beside the same work
// behind one lock. Every worker verifies the
// same eight recorded bot games; scripts/verify_workers.sh prints the figures with the
// instructions one verification costs.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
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

// One round: `workers` threads started together, each verifying the eight games from a game of
// its own, every verification behind `lock` when one is given; the round ends when all are done.
void verifyRound(size_t workers, std::mutex* lock) {
  const auto& games = recordedGames();
  std::vector<std::thread> threads;
  for (size_t w = 0; w < workers; ++w) {
    threads.emplace_back([&games, w, lock] {
      for (size_t i = 0; i < games.size(); ++i) {
        std::unique_lock<std::mutex> guard;
        if (lock) guard = std::unique_lock(*lock);
        TSCountedWork counted;
        if (!TSVerifyRecording(games[(w + i) % games.size()]).ok) std::abort();
      }
    });
  }
  for (auto& thread : threads) thread.join();
}

void BM_VerifyOnWorkers(benchmark::State& state) {
  const auto workers = static_cast<size_t>(state.range(0));
  recordedGames();
  for (auto _ : state) verifyRound(workers, nullptr);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(workers * kGames));
}
BENCHMARK(BM_VerifyOnWorkers)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseRealTime();

// The baseline: the same rounds with every verification behind one lock, as the process ran
// them while they shared its instances.
void BM_VerifyBehindOneLock(benchmark::State& state) {
  static std::mutex oneAtATime;
  const auto workers = static_cast<size_t>(state.range(0));
  recordedGames();
  for (auto _ : state) verifyRound(workers, &oneAtATime);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(workers * kGames));
}
BENCHMARK(BM_VerifyBehindOneLock)->Arg(1)->Arg(8)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
