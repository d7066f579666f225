// Verifications per second with 1, 2, 4 and 8 workers in one process, each verification in a
// context of its own (as tessilo-server's --verify-workers runs them). Every worker verifies the
// same eight recorded bot games in turn; scripts/verify_workers.sh prints the figures with the
// instructions one verification costs.
#include <benchmark/benchmark.h>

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

void BM_VerifyOnWorkers(benchmark::State& state) {
  const auto& games = recordedGames();
  size_t next = static_cast<size_t>(state.thread_index());
  for (auto _ : state) {
    TSCountedWork counted;
    const TSReplayVerdict verdict = TSVerifyRecording(games[next++ % games.size()]);
    if (!verdict.ok) state.SkipWithError(verdict.reason.c_str());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VerifyOnWorkers)
    ->Threads(1)
    ->Threads(2)
    ->Threads(4)
    ->Threads(8)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
