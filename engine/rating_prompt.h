// The rating prompt as the game sees it: told of launches, returns to the foreground and
// significant events, it may ask the player to rate the game. One per process.
#pragma once

#include <memory>

/// Asks the player for a rating once enough uses, days and significant events have passed.
class TSRatingPrompt {
 public:
  virtual ~TSRatingPrompt() = default;
  /// The application was launched; may prompt when `canPrompt`.
  virtual void appLaunched(bool canPrompt) = 0;
  /// The application came back to the foreground; may prompt when `canPrompt`.
  virtual void appEnteredForeground(bool canPrompt) = 0;
  /// The player did something that counts towards the prompt; may prompt when `canPrompt`.
  virtual void userDidSignificantEvent(bool canPrompt) = 0;

  /// The process-wide prompt, or null while the program has installed none (tests, simulator).
  static std::shared_ptr<TSRatingPrompt> shared() { return slot(); }
  /// Installs the process-wide prompt (null removes it).
  static void setShared(std::shared_ptr<TSRatingPrompt> prompt) { slot() = std::move(prompt); }

 private:
  static std::shared_ptr<TSRatingPrompt>& slot() {
    static std::shared_ptr<TSRatingPrompt> prompt;
    return prompt;
  }
};
