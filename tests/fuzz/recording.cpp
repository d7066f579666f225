// Fuzz target: the recording reader. Whatever it reads must write back to a recording that
// reads the same; short ones are also replayed, which must end (in a verdict) without a crash.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "replay/recording.h"
#include "replay/verify.h"

namespace {

uint64_t frames(const TSRecording& r) {
  uint64_t n = 0;
  for (const auto& s : r.segments)
    for (const auto& e : s.events)
      if (e.kind == TSRecordingEvent::Frame) n += e.count;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const TSRecordingReadResult read = TSReadRecording(bytes);
  if (!read.recording) {
    if (read.error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  // Written again, a recording reads back to itself (frame runs joined the writer's way).
  if (frames(*read.recording) > 100000) return 0;
  const TSRecordingReadResult once = TSReadRecording(TSEncodeRecording(*read.recording));
  if (!once.recording || frames(*once.recording) != frames(*read.recording)) std::abort();
  const TSRecordingReadResult twice = TSReadRecording(TSEncodeRecording(*once.recording));
  if (!twice.recording || !(*twice.recording == *once.recording)) std::abort();

  TSReplayVerifyOptions options;
  options.limits.maxFrames = 240;
  const TSReplayVerdict verdict = TSVerifyRecording(bytes, options);
  if (!verdict.ok && verdict.reason.empty()) std::abort();
  return 0;
}
