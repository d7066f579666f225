// Replaying lifecycle cycles (resign active, become active, pause, resume, one frame each): the
// cost must grow with the cycles, not with their square. Beside it the same number of frames of
// a game paused once, so the figure shows what the cycles themselves cost. Under callgrind
// (collection off at start) the units are cycles: instructions per cycle.
#include <benchmark/benchmark.h>

#include "instruction_count.h"
#include "replay/recording.h"
#include "replay/verify.h"

namespace {

std::string recordingOf(int64_t cycles, bool withLifecycle) {
  TSRecordingSegment segment;
  segment.header.build = "bench";
  segment.header.seed = 1;
  auto add = [&segment](TSRecordingEvent::Kind kind) {
    TSRecordingEvent e;
    e.kind = kind;
    segment.events.push_back(e);
  };
  int64_t ticks = 0;
  auto frame = [&] {
    TSRecordingEvent e;
    e.kind = TSRecordingEvent::Frame;
    e.ticks = ++ticks;
    e.step = 1;
    segment.events.push_back(e);
  };
  for (int i = 0; i < 60; ++i) frame();              // the board comes down first
  if (!withLifecycle) add(TSRecordingEvent::Pause);  // paused frames, as the cycles leave it
  for (int64_t i = 0; i < cycles; ++i) {
    if (withLifecycle) {
      add(TSRecordingEvent::ResignActive);
      add(TSRecordingEvent::BecomeActive);
      add(TSRecordingEvent::Pause);
      add(TSRecordingEvent::Resume);
    }
    frame();
  }
  TSRecording recording;
  recording.segments.push_back(std::move(segment));
  return TSEncodeRecording(recording);
}

void replay(benchmark::State& state, bool withLifecycle) {
  const int64_t cycles = state.range(0);
  const std::string bytes = recordingOf(cycles, withLifecycle);
  // The whole replay is measured: no CPU budget cuts a slow one short.
  TSReplayVerifyOptions options;
  options.cpuSeconds = 1e9;
  for (auto _ : state) {
    TSCountedWork counted(static_cast<double>(cycles));
    const TSReplayVerdict verdict = TSVerifyRecording(bytes, options);
    benchmark::DoNotOptimize(verdict);
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
  state.counters["secondsPerCycle"] = benchmark::Counter(
      static_cast<double>(cycles),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ReplayLifecycleCycles(benchmark::State& state) {
  replay(state, true);
}
void BM_ReplaySameFramesOnly(benchmark::State& state) {
  replay(state, false);
}
BENCHMARK(BM_ReplayLifecycleCycles)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaySameFramesOnly)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
