// A game screen without a window: it keeps what the scene asked of it, so the simulator can
// print it and tests can read it, and it answers like the real screen once its menu is closed.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "play/game_screen.h"

/// One request the scene made of its screen.
struct TSScreenRequest {
  enum Kind { Menu, Blink } kind = Menu;
  TSInGameViewType view = TSInGameViewNone;  // for Menu
  uint32_t score = 0;
  uint32_t level = 0;
  TSColor color;        // for Blink
  double duration = 0;  // for Blink
};

/// The headless game screen.
class TSRecordingGameScreen : public TSGameScreen {
 public:
  bool isGameMenuViewHidden() const override { return shownView_ == TSInGameViewNone; }
  void blinkOverlayWithColor(TSColor color, double duration) override;
  void showGameMenuView(TSInGameViewType type, uint32_t score, uint32_t level) override;
  double currentAnimationTime() const override { return animationTime_; }

  /// The menu showing now (TSInGameViewNone for none).
  TSInGameViewType shownView() const { return shownView_; }
  /// Closes the menu, as the screen does before it resumes the game.
  void hideMenu() { shownView_ = TSInGameViewNone; }
  /// Sets the wait before resumed play (0.8 s, the real screen's value at load).
  void setCurrentAnimationTime(double seconds) { animationTime_ = seconds; }
  /// Everything asked so far, oldest first.
  const std::vector<TSScreenRequest>& requests() const { return requests_; }
  /// Called with every request as it arrives (the simulator prints them).
  void setOnRequest(std::function<void(const TSScreenRequest&)> handler) {
    onRequest_ = std::move(handler);
  }

 private:
  void record(const TSScreenRequest& request);

  TSInGameViewType shownView_ = TSInGameViewNone;
  double animationTime_ = 0.8;
  std::vector<TSScreenRequest> requests_;
  std::function<void(const TSScreenRequest&)> onRequest_;
};
