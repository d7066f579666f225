// What the game scene needs of the screen that shows it: the two in-game menus, the overlay
// flash and the wait before resumed play. The window's screen and the simulator implement it.
#pragma once

#include <cstdint>

#include "engine/color.h"

/// Which in-game view the scene asks the screen for.
enum TSInGameViewType : int32_t {
  TSInGameViewGameOver = 0,
  TSInGameViewPause = 1,
  TSInGameViewNone = 2,
};

/// The game screen as the scene sees it; the scene holds it through a weak link.
class TSGameScreen {
 public:
  virtual ~TSGameScreen() = default;

  /// True when neither the in-game menu nor the overlay is showing.
  virtual bool isGameMenuViewHidden() const = 0;
  /// Flashes the full-screen overlay with a colour over the given seconds.
  virtual void blinkOverlayWithColor(TSColor color, double duration) = 0;
  /// Shows the pause menu or the game-over view with the score and the 1-based level number.
  virtual void showGameMenuView(TSInGameViewType type, uint32_t score, uint32_t level) = 0;
  /// Seconds the scene waits after the pause menu starts closing before play goes on.
  virtual double currentAnimationTime() const = 0;
};
