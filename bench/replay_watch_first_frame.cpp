// The time from WATCH to the first frame of the replay, once the recording has arrived: reading
// the file, the replay's driver in a context of its own, the scene and its first frame, as the
// replay view does it.
// Side by side with a new live game's first frame (the same scene made and run once), and with
// checking a whole game of another build before it is shown. Under callgrind (collection off at
// start) instructions per first frame.
#include <benchmark/benchmark.h>

#include "instruction_count.h"
#include "play/headless_driver.h"
#include "replay/bot_recording.h"
#include "replay/recording.h"
#include "replay/replay_player.h"
#include "replay/verify.h"
#include "tests/helpers/headless_scene.h"

namespace {

const TSBotRecording& typicalGame() {
  static const TSBotRecording game = TSRecordBotGame(TSHeadlessTestContext(7), 7, 600);
  return game;
}

void BM_WatchFirstFrame(benchmark::State& state) {
  const std::string& bytes = typicalGame().bytes;
  for (auto _ : state) {
    const TSGameContext context = TSHeadlessTestContext(7);
    TSCountedWork counted;
    TSRecordingReadResult read = TSReadRecording(bytes);
    auto screen = std::make_shared<TSReplayScreen>();
    TSHeadlessDriver driver(context, screen);
    auto player = std::make_shared<TSReplayPlayer>(std::move(*read.recording), driver, screen);
    benchmark::DoNotOptimize(player->step());
  }
  state.counters["recordingBytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_WatchFirstFrame)->Unit(benchmark::kMillisecond);

// The baseline: a new game's scene made and run for one frame.
void BM_NewGameFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    const TSGameContext context = TSHeadlessTestContext(7);
    TSCountedWork counted;
    TSHeadlessDriver driver(context);
    driver.startScene();
    driver.step();
  }
}
BENCHMARK(BM_NewGameFirstFrame)->Unit(benchmark::kMillisecond);

// A game of another build is replayed whole before it is shown.
void BM_CheckAnotherBuildsGame(benchmark::State& state) {
  const TSBotRecording& game = typicalGame();
  for (auto _ : state) {
    TSCountedWork counted;
    if (!TSVerifyRecording(game.bytes).ok) state.SkipWithError("the game does not replay");
  }
  state.counters["gameSeconds"] = game.sceneSeconds;
}
BENCHMARK(BM_CheckAnotherBuildsGame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
