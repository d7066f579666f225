// Verifying a recording headless, in a context of its own with the recording's device class and
// the image sizes of the game's own table.
#include "replay/verify.h"

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <utility>

#include "engine/engine_context.h"
#include "presentation/table_image_provider.h"
#include "replay/replay_player.h"

namespace {

double threadCpuSeconds() {
#ifdef CLOCK_THREAD_CPUTIME_ID
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
#else
  return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
#endif
}

// Steps the replay to its end, its CPU budget or a cancel; why it stopped early, if it did.
std::optional<std::string> runWithinBudget(TSReplayPlayer& player, double budget,
                                           const std::atomic<bool>* cancel) {
  const double start = threadCpuSeconds();
  for (uint64_t frames = 1; player.step(); ++frames) {
    if (frames % 64 != 0) continue;
    if (cancel && cancel->load()) return "refused: the verification was stopped";
    if (threadCpuSeconds() - start > budget) {
      char text[96];
      std::snprintf(text, sizeof text, "refused: the replay ran past its CPU budget of %.1f s",
                    budget);
      return text;
    }
  }
  return std::nullopt;
}

// A context of the verification's own for the recording's device class: nothing in it is
// shared with the caller or with another verification.
TSGameContext verificationContext(TSDeviceClass deviceClass) {
  return TSMakeGameContext(
      TSHeadlessEngineContext(deviceClass, 0, std::make_shared<TSTableImageProvider>(deviceClass)));
}

// Why the recording does not hold the whole game, if it does not: a game proves only the points
// it played for. The first segment starts a new game; each later one starts from a line the
// segment before it saved (which the replay checks against the scene) or started from: its last
// save, or the one before it when the program was killed between writing the last to the
// recording and to the settings.
std::optional<std::string> missingStart(const TSRecording& recording) {
  if (!recording.segments.front().header.savedLine.empty())
    return "refused: the recording starts from a saved game it does not hold";
  for (size_t i = 1; i < recording.segments.size(); ++i) {
    const TSRecordingSegment& before = recording.segments[i - 1];
    std::string last = before.header.savedLine, previous;
    for (const TSRecordingEvent& e : before.events)
      if (e.kind == TSRecordingEvent::Save) previous = std::exchange(last, e.text);
    const std::string& start = recording.segments[i].header.savedLine;
    if (start.empty() || (start != last && start != previous))
      return "refused: segment " + std::to_string(i + 1) +
             " starts from a saved game the one before it never saved";
  }
  return std::nullopt;
}

}  // namespace

double TSVerifyBudgetSeconds(const TSRecording& recording, const TSReplayVerifyOptions& options) {
  return options.cpuSeconds +
         options.cpuSecondsPerFrame * static_cast<double>(TSMeasureRecording(recording).frames);
}

TSReplayVerdict TSVerifyRecording(std::string_view bytes, const TSReplayVerifyOptions& options) {
  TSReplayVerdict verdict;
  TSRecordingReadResult read = TSReadRecording(bytes);
  if (!read.recording) {
    verdict.reason = "refused: " + read.error;
    return verdict;
  }
  const TSRecording& recording = *read.recording;
  if (auto beyond = TSRecordingBeyondItsGame(recording, options.limits)) {
    verdict.reason = "refused: " + *beyond;
    return verdict;
  }
  if (auto missing = missingStart(recording)) {
    verdict.reason = *missing;
    return verdict;
  }
  const double budget = TSVerifyBudgetSeconds(recording, options);
  const double cpuStart = threadCpuSeconds();
  const bool tablet = recording.segments.front().header.tablet;
  for (const auto& segment : recording.segments) {
    if (segment.header.tablet != tablet) {
      verdict.reason = "refused: the recording mixes phone and tablet games";
      return verdict;
    }
  }

  auto screen = std::make_shared<TSReplayScreen>();
  TSHeadlessDriver driver(verificationContext(tablet ? TSDeviceClassTablet : TSDeviceClassPhone),
                          screen);
  auto player = std::make_shared<TSReplayPlayer>(recording, driver, screen);
  player->setLimits(options.limits);
  const std::optional<std::string> stopped = runWithinBudget(*player, budget, options.cancel);
  const TSReplayOutcome outcome = player->outcome();
  if (const auto& scene = driver.scene()) {
    verdict.finalScore = scene->score();
    verdict.turnCount = scene->turn();
  }
  verdict.gameSeconds = player->gameSeconds();
  verdict.cpuSeconds = threadCpuSeconds() - cpuStart;
  verdict.gameOver = outcome.gameOver;
  verdict.failingTurn = outcome.failingTurn;
  if (stopped) {
    verdict.reason = *stopped;
  } else if (outcome.diverged) {
    verdict.reason = outcome.reason;
  } else if (!outcome.recordedGameOver || !outcome.gameOver) {
    verdict.reason = "the recording ends before the game does";
  } else {
    verdict.ok = true;
  }
  return verdict;
}
