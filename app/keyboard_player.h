// Playing the game scene without touching it: the arrow keys or a gamepad's pad choose a row and
// push it a column at a time, Space drops the extra figure, P pauses. Every move is made by a
// synthesised finger in scene points that goes through the same touch handlers as a real one,
// so the rules (and recordings) cannot tell the two apart.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/geometry.h"
#include "platform/ui/controls.h"

class TSGameScene;

/// The finger the player moves: its three phases, in scene points. `began` is false when no
/// finger could be put down (a real one is already there).
struct TSSyntheticFinger {
  std::function<bool(TSPoint)> began;
  std::function<void(TSPoint)> moved;
  std::function<void(TSPoint)> ended;
};

/// The keys' player of one game screen (or of the simulator).
class TSKeyboardPlayer {
 public:
  /// How long a pushed row stays held after its last push before it is let go.
  static constexpr double kLetGoAfter = 0.6;

  explicit TSKeyboardPlayer(TSSyntheticFinger finger) : finger_(std::move(finger)) {}

  /// A control while the game is on screen with no menu over it; false when it means nothing
  /// to the game (Back and Confirm outside a tutorial card).
  bool controlPressed(TSControl control, TSGameScene& scene);
  /// Once a frame: lets go of a row pushed long enough ago, and keeps the chosen row's bar.
  void update(double dt, TSGameScene& scene);
  /// Lets go of a held row at once (a menu opens, the screen goes).
  void letGo();
  /// Hides the chosen row's bar (the scene goes or a menu covers it).
  void hideChoice(TSGameScene& scene);
  /// A finger or the mouse took over: the bar goes until the next key.
  void stepAside(TSGameScene& scene);

  /// The chosen row, and whether a row is held by the keys.
  uint32_t chosenRow() const { return row_; }
  bool holding() const { return holding_; }

 private:
  bool playable(const TSGameScene& scene) const;
  void push(int direction, TSGameScene& scene);
  void chooseRow(int direction, TSGameScene& scene);
  void tapTwice(TSGameScene& scene);
  TSPoint rowPoint(const TSGameScene& scene) const;
  void showChoice(TSGameScene& scene);

  TSSyntheticFinger finger_;
  uint32_t row_ = 0;
  bool holding_ = false;
  bool inUse_ = false;  ///< a key was pressed since the last touch: the chosen row shows
  TSPoint at_;
  double sinceLastPush_ = 0;
  bool choiceShown_ = false;
  uint32_t choiceRow_ = 0;
  float choiceY_ = 0;
};
