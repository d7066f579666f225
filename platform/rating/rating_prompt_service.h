// The rating prompt: counts uses, days and significant events in the settings store and, once
// all are reached, asks politely with rate, remind later and never; rate opens the store page.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/rating_prompt.h"

class TSClock;
class TSSettingsStore;

/// When the prompt may show.
struct TSRatingSettings {
  std::string appID;                ///< the product's store identifier
  std::string storeURL;             ///< the store page that "rate" opens
  std::string appName = "Tessilo";  ///< used in the alert's wording
  double daysUntilPrompt = 1.0;
  int usesUntilPrompt = 10;
  int significantEventsUntilPrompt = 3;
  double daysBeforeReminding = 4.0;
};

/// Settings-store keys of the counters.
inline constexpr const char* kRatingFirstUseDateKey = "RatingFirstUseDate";
inline constexpr const char* kRatingUseCountKey = "RatingUseCount";
inline constexpr const char* kRatingSignificantEventCountKey = "RatingSignificantEventCount";
inline constexpr const char* kRatingTrackedAppKey = "RatingTrackedApp";
inline constexpr const char* kRatingRatedKey = "RatingRatedCurrentVersion";
inline constexpr const char* kRatingDeclinedKey = "RatingDeclinedToRate";
inline constexpr const char* kRatingReminderDateKey = "RatingReminderRequestDate";

/// The buttons of the prompt, in the order shown.
enum TSRatingChoice : int {
  TSRatingChoiceRate = 0,
  TSRatingChoiceRemindLater = 1,
  TSRatingChoiceNever = 2
};

/// The rating prompt on a settings store, a clock and an alert presenter.
class TSRatingPromptService : public TSRatingPrompt {
 public:
  /// Shows an alert with a title, a message and buttons; calls back with the button's index.
  using AlertPresenter =
      std::function<void(const std::string& title, const std::string& message,
                         const std::vector<std::string>& buttons, std::function<void(int)> chosen)>;
  /// Opens a web address in the desktop's browser.
  using URLOpener = std::function<void(const std::string& url)>;

  /// Counts in `store`, dates by `clock`.
  TSRatingPromptService(TSRatingSettings settings, std::shared_ptr<TSSettingsStore> store,
                        std::shared_ptr<TSClock> clock, AlertPresenter presenter, URLOpener opener);

  void appLaunched(bool canPrompt) override;
  void appEnteredForeground(bool canPrompt) override;
  void userDidSignificantEvent(bool canPrompt) override;

  /// Whether every condition for the prompt holds now.
  bool ratingConditionsHaveBeenMet() const;
  /// Whether a prompt is on screen, waiting for the player's choice.
  bool isPromptShowing() const { return showing_; }
  /// The player's answer to the prompt.
  void choose(int choice);

  const TSRatingSettings& settings() const { return settings_; }

 private:
  void countUse();
  void startTracking();
  void promptIfMet(bool canPrompt);
  double now() const;

  TSRatingSettings settings_;
  std::shared_ptr<TSSettingsStore> store_;
  std::shared_ptr<TSClock> clock_;
  AlertPresenter presenter_;
  URLOpener opener_;
  bool showing_ = false;
};

/// Opens a web address with the desktop's opener (xdg-open), run without a shell.
void TSOpenURLWithDesktop(const std::string& url);
