// Verifying a recording headless, with the device class and images of the recording and the
// caller's services put back afterwards.
#include "replay/verify.h"

#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>

#include "engine/device.h"
#include "engine/texture.h"
#include "model/helpers.h"
#include "platform/assets/asset_image_provider.h"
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

// The device class and images the recording was made with, for as long as it lives.
class DeviceScope {
 public:
  explicit DeviceScope(bool tablet)
      : deviceClass_(TSCurrentDeviceClass()), images_(TSImageProvider::shared()) {
    use(tablet ? TSDeviceClassTablet : TSDeviceClassPhone);
    TSImageProvider::setShared(TSAssetImageProvider::forThisDevice());
  }
  ~DeviceScope() {
    if (deviceClass_)
      use(*deviceClass_);
    else
      TSResetDeviceClass(), TSResetHelperCaches(), TSTexture::clearCache();
    TSImageProvider::setShared(images_);
  }

 private:
  static void use(TSDeviceClass deviceClass) {
    TSSetDeviceClass(deviceClass);
    TSResetHelperCaches();
    TSTexture::clearCache();
  }
  std::optional<TSDeviceClass> deviceClass_;
  std::shared_ptr<TSImageProvider> images_;
};

}  // namespace

double TSVerifyBudgetSeconds(const TSRecording& recording, const TSReplayVerifyOptions& options) {
  return options.cpuSeconds +
         options.cpuSecondsPerFrame * static_cast<double>(TSMeasureRecording(recording).frames);
}

TSReplayVerdict TSVerifyRecording(std::string_view bytes, const TSReplayVerifyOptions& options) {
  static std::mutex oneAtATime;
  std::lock_guard<std::mutex> guard(oneAtATime);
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
  const double budget = TSVerifyBudgetSeconds(recording, options);
  const double cpuStart = threadCpuSeconds();
  const bool tablet = recording.segments.front().header.tablet;
  for (const auto& segment : recording.segments) {
    if (segment.header.tablet != tablet) {
      verdict.reason = "refused: the recording mixes phone and tablet games";
      return verdict;
    }
  }

  DeviceScope device(tablet);
  TSReplaySandbox sandbox;
  auto screen = std::make_shared<TSReplayScreen>();
  std::unique_ptr<TSHeadlessDriver> driver;
  {
    TSReplaySandbox::Scope scope(sandbox);
    driver = std::make_unique<TSHeadlessDriver>(screen);
  }
  auto player = std::make_shared<TSReplayPlayer>(recording, *driver, screen, sandbox);
  player->setLimits(options.limits);
  const std::optional<std::string> stopped = runWithinBudget(*player, budget, options.cancel);
  const TSReplayOutcome outcome = player->outcome();
  {
    TSReplaySandbox::Scope scope(sandbox);
    if (const auto& scene = driver->scene()) {
      verdict.finalScore = scene->score();
      verdict.turnCount = scene->turn();
    }
    verdict.gameSeconds = player->gameSeconds();
    player.reset();
    driver.reset();
  }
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
