// TSRatingPromptService: counters, conditions and the player's choice.
#include "platform/rating/rating_prompt_service.h"

#include <algorithm>

#include "engine/clock.h"
#include "engine/settings_store.h"
#include "platform/social/web_share_service.h"

namespace {

constexpr double kSecondsPerDay = 86400.0;

}  // namespace

TSRatingPromptService::TSRatingPromptService(TSRatingSettings settings,
                                             std::shared_ptr<TSSettingsStore> store,
                                             std::shared_ptr<TSClock> clock,
                                             AlertPresenter presenter, URLOpener opener)
    : settings_(std::move(settings)),
      store_(std::move(store)),
      clock_(std::move(clock)),
      presenter_(std::move(presenter)),
      opener_(std::move(opener)) {}

double TSRatingPromptService::now() const {
  return clock_->timeIntervalSinceReferenceDate();
}

// Counting starts afresh for another product identifier (a new version of the game).
void TSRatingPromptService::startTracking() {
  auto& store = *store_;
  // The same identifier keeps its counters, which lets every counting path call this first.
  if (store.stringForKey(kRatingTrackedAppKey) == settings_.appID) return;
  store.setObject(kRatingTrackedAppKey, settings_.appID);
  // The wait in days starts again from this moment.
  store.setObject(kRatingFirstUseDateKey, now());
  store.setObject(kRatingUseCountKey, 0);
  store.setObject(kRatingSignificantEventCountKey, 0);
  store.setObject(kRatingRatedKey, false);
  store.setObject(kRatingDeclinedKey, false);
  // Zero means that no reminder was asked for; ratingConditionsHaveBeenMet skips the reminder wait
  // then.
  store.setObject(kRatingReminderDateKey, 0.0);
}

void TSRatingPromptService::countUse() {
  // Must come before the increment: a reset sets the count to 0 and this use makes it 1, while a
  // later reset would wipe it out.
  startTracking();
  auto& store = *store_;
  store.setObject(kRatingUseCountKey, store.integerForKey(kRatingUseCountKey) + 1);
  store.synchronize();
}

void TSRatingPromptService::appLaunched(bool canPrompt) {
  countUse();
  // The use is already counted, so one made while prompting is not allowed still helps a later
  // prompt.
  promptIfMet(canPrompt);
}

void TSRatingPromptService::appEnteredForeground(bool canPrompt) {
  countUse();
  promptIfMet(canPrompt);
}

void TSRatingPromptService::userDidSignificantEvent(bool canPrompt) {
  startTracking();
  auto& store = *store_;
  store.setObject(kRatingSignificantEventCountKey,
                  store.integerForKey(kRatingSignificantEventCountKey) + 1);
  store.synchronize();
  promptIfMet(canPrompt);
}

bool TSRatingPromptService::ratingConditionsHaveBeenMet() const {
  const auto& store = *store_;
  // This const check cannot reset anything, so counters kept for another identifier are refused
  // instead of judged.
  if (store.stringForKey(kRatingTrackedAppKey) != settings_.appID) return false;
  if (store.boolForKey(kRatingRatedKey) || store.boolForKey(kRatingDeclinedKey)) return false;
  const double t = now();
  // A date from the future (a changed clock, an edited file) counts as today.
  const double firstUse = std::min(store.doubleForKey(kRatingFirstUseDateKey), t);
  // With the default of 1.0 day, 86399 seconds since the first use is too early and 86400 is
  // enough.
  if (t - firstUse < settings_.daysUntilPrompt * kSecondsPerDay) return false;
  if (store.integerForKey(kRatingUseCountKey) < settings_.usesUntilPrompt) return false;
  if (store.integerForKey(kRatingSignificantEventCountKey) < settings_.significantEventsUntilPrompt)
    return false;
  const double reminder = std::min(store.doubleForKey(kRatingReminderDateKey), t);
  // With the default of 4.0 days the prompt stays away for 345600 seconds after "Remind me later".
  // The other counters are not reset, so this wait is then the only new hurdle.
  if (reminder > 0 && t - reminder < settings_.daysBeforeReminding * kSecondsPerDay) return false;
  return true;
}

void TSRatingPromptService::promptIfMet(bool canPrompt) {
  // An alert still open blocks a second one, and an empty presenter must be caught here because
  // calling it would throw.
  if (!canPrompt || showing_ || !presenter_ || !ratingConditionsHaveBeenMet()) return;
  // Set before the presenter runs, since it may call back at once: choose clears the flag, and
  // setting it afterwards would block later prompts.
  showing_ = true;
  const std::string& name = settings_.appName;
  // The button order must match TSRatingChoice, as the index goes straight to choose. The callback
  // holds a bare `this`, so the service must outlive the alert.
  presenter_("Enjoying " + name + "?",
             "If you like playing " + name +
                 ", would you take a moment to rate it? It won't take more than a minute. "
                 "Thanks for your support!",
             {"Rate " + name, "Remind me later", "No, thanks"}, [this](int c) { choose(c); });
}

void TSRatingPromptService::choose(int choice) {
  // Cleared for any index. An unknown one stores nothing, so the next counted use or event may ask
  // again.
  showing_ = false;
  auto& store = *store_;
  switch (choice) {
    case TSRatingChoiceRate:
      // Recorded even when there is no opener or store address, so choosing to rate ends the
      // prompts for this identifier.
      store.setObject(kRatingRatedKey, true);
      if (opener_ && !settings_.storeURL.empty()) opener_(settings_.storeURL);
      break;
    case TSRatingChoiceRemindLater:
      store.setObject(kRatingReminderDateKey, now());
      break;
    case TSRatingChoiceNever:
      store.setObject(kRatingDeclinedKey, true);
      break;
    default:
      return;
  }
  store.synchronize();
}

void TSOpenURLWithDesktop(const std::string& url) {
  if (!url.empty()) TSLaunchProgram({"xdg-open", url});
}
