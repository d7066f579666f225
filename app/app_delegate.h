// TSAppDelegate: start-up of the shared services in their order, and the flushes when the
// application leaves the foreground or ends.
#pragma once

#include <memory>

#include "engine/rating_prompt.h"
#include "engine/social_service.h"
#include "online/online_service.h"
#include "platform/rating/rating_prompt_service.h"
#include "platform/ui/screen_stack.h"

/// The application's delegate; the platform calls it on launch and on each change of state.
class TSAppDelegate {
 public:
  /// The services of the platform that start-up hands to the managers.
  struct Services {
    std::shared_ptr<TSOnlineService> onlineService;
    std::shared_ptr<TSSocialService> socialService;
    std::shared_ptr<TSGameServiceUI> serviceUI;
    TSRatingPromptService::URLOpener urlOpener = TSOpenURLWithDesktop;
  };

  /// A delegate for the application's window.
  TSAppDelegate(std::shared_ptr<TSScreenStack> window, Services services);

  /// The application's window.
  const std::shared_ptr<TSScreenStack>& window() const { return window_; }

  /// Start-up: atlas preload, the three managers, audio, rating prompt. Returns true. From
  /// here on the player is told when the settings store's writes start failing and when they
  /// work again.
  bool applicationDidFinishLaunching();
  /// Writes the high score, then the statistics.
  void applicationDidEnterBackground();
  /// Tells the rating prompt that the application came to the foreground.
  void applicationWillEnterForeground();
  /// Writes the high score, then the statistics.
  void applicationWillTerminate();

  /// The rating prompt's settings of start-up.
  static TSRatingSettings ratingSettings();
  /// The prompt made at start-up (null before).
  const std::shared_ptr<TSRatingPromptService>& ratingPrompt() const { return ratingPrompt_; }

 private:
  void tellThePlayerOfFailingWrites();
  void flushRecords();

  std::shared_ptr<TSScreenStack> window_;
  Services services_;
  std::shared_ptr<TSRatingPromptService> ratingPrompt_;
  bool launched_ = false;
};
