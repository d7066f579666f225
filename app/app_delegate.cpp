// TSAppDelegate: the start-up order and the flushes.
#include "app/app_delegate.h"

#include "app/build_settings.h"
#include "engine/clock.h"
#include "engine/settings_store.h"
#include "engine/texture_atlas.h"
#include "platform/ui/alert_view.h"
#include "services/achievements_manager.h"
#include "services/scores_manager.h"
#include "services/social_manager.h"
#include "services/stats_manager.h"

TSAppDelegate::TSAppDelegate(std::shared_ptr<TSScreenStack> window, Services services)
    : window_(std::move(window)), services_(std::move(services)) {}

TSRatingSettings TSAppDelegate::ratingSettings() {
  TSRatingSettings s;
  s.appID = kTSStoreIdentifier;
  s.storeURL = kTSStorePageURL;
  s.daysUntilPrompt = 1.0;
  s.usesUntilPrompt = 10;
  s.significantEventsUntilPrompt = 3;
  s.daysBeforeReminding = 4.0;
  return s;
}

bool TSAppDelegate::applicationDidFinishLaunching() {
  if (launched_) return true;
  launched_ = true;

  tellThePlayerOfFailingWrites();

  // 1. Nothing waits for the atlas; its completion does nothing.
  TSTextureAtlas::preloadAtlasNamed("GameAssets", [] {});

  // 2. High score (which starts the sign-in), statistics, achievements.
  auto scores = TSScoresManager::sharedManager();
  scores->setOnlineService(services_.onlineService);
  scores->setServiceUI(services_.serviceUI);
  scores->initialize();
  TSStatsManager::sharedManager()->initialize();
  auto achievements = TSAchievementsManager::sharedManager();
  achievements->setOnlineService(services_.onlineService);
  achievements->initialize();
  auto social = TSSocialManager::sharedManager();
  social->setSocialService(services_.socialService);
  social->setServiceUI(services_.serviceUI);

  // 3. The audio engine already plays its effects alongside other programs' sound.

  // 4. The rating prompt, then the launch that may show it.
  std::weak_ptr<TSScreenStack> window = window_;
  auto presenter = [window](const std::string& title, const std::string& message,
                            const std::vector<std::string>& buttons,
                            const std::function<void(int)>& chosen) {
    auto stack = window.lock();
    if (!stack) return;
    std::vector<TSAlertButton> alertButtons;
    for (size_t i = 0; i < buttons.size(); ++i)
      alertButtons.push_back({buttons[i], [chosen, i] { chosen(static_cast<int>(i)); }, i == 0});
    TSAlertView::show(*stack, title, message, std::move(alertButtons));
  };
  ratingPrompt_ =
      std::make_shared<TSRatingPromptService>(ratingSettings(), TSSettingsStore::installed(),
                                              TSClock::installed(), presenter, services_.urlOpener);
  TSRatingPrompt::setShared(ratingPrompt_);
  ratingPrompt_->appLaunched(true);
  return true;
}

// Progress that cannot be written is lost when the game ends: the player hears of it at the
// first failed write, and again when writing works after that.
void TSAppDelegate::tellThePlayerOfFailingWrites() {
  std::weak_ptr<TSScreenStack> window = window_;
  TSSettingsStore::standard().setWriteWatcher([window](bool works) {
    auto stack = window.lock();
    if (!stack) return;
    if (works) {
      TSAlertView::show(*stack, "Saving again",
                        "Tessilo can write to its data folder again: your progress is kept.",
                        {{"OK", nullptr, true}});
    } else {
      TSAlertView::show(*stack, "Progress not saved",
                        "Tessilo cannot write to its data folder (the disk may be full or "
                        "read-only). What you do now is lost when the game ends.",
                        {{"OK", nullptr, true}});
    }
  });
}

void TSAppDelegate::flushRecords() {
  TSScoresManager::sharedManager()->synchronize();
  TSStatsManager::sharedManager()->synchronize();
}

void TSAppDelegate::applicationDidEnterBackground() {
  flushRecords();
}

void TSAppDelegate::applicationWillEnterForeground() {
  if (ratingPrompt_) ratingPrompt_->appEnteredForeground(true);
}

void TSAppDelegate::applicationWillTerminate() {
  flushRecords();
}
