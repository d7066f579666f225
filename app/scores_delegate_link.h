// A receiver of the high score manager's notifications that forwards them to a screen through
// closures. The manager holds its receivers strongly; the link lets a screen go away without
// waiting to be removed.
#pragma once

#include <functional>

#include "services/scores_manager.h"

/// Forwards sign-in reports and high score changes.
class TSScoresDelegateLink : public TSScoresManagerDelegate {
 public:
  std::function<void(bool)> onAuthenticate;
  std::function<void(uint32_t)> onHiscoreChange;

  void gameCenterDidAuthenticate(bool authenticated) override {
    if (onAuthenticate) onAuthenticate(authenticated);
  }
  void hiscoreDidChange(uint32_t hiScore) override {
    if (onHiscoreChange) onHiscoreChange(hiScore);
  }
};
