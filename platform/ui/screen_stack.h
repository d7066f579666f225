// TSScreenStack: the window's screens (a root screen and the screens shown over it, such as the
// game screen), modal overlays (alerts and sheets) above them, the delayed calls of the main
// loop, and the routing of touches and typed text to whatever is on top.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/delayed_calls.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/notification_center.h"
#include "platform/ui/view_controller.h"

class TSCanvas;

/// The stack of screens of one window.
class TSScreenStack {
 public:
  /// A stack for a window of the given size in points.
  explicit TSScreenStack(TSSize windowSize);
  ~TSScreenStack();

  TSSize windowSize() const { return windowSize_; }

  /// Makes a controller the first screen.
  void setRoot(std::shared_ptr<TSViewController> root);
  /// Shows a screen over the current one, cross-fading into it.
  void present(std::shared_ptr<TSViewController> screen, bool animated = true);
  /// Leaves the top screen and returns to the one beneath (the unwind); `beforeAppear` runs on
  /// the screen returned to before it is told it appears.
  void unwind(const std::function<void(TSViewController&)>& beforeAppear = {},
              bool animated = true);
  /// The screen on top, or null.
  std::shared_ptr<TSViewController> topScreen() const;
  /// All screens, bottom first.
  const std::vector<std::shared_ptr<TSViewController>>& screens() const { return screens_; }

  /// Shows a modal view (an alert, a sheet) above every screen; it takes all touches.
  void presentOverlay(std::shared_ptr<TSView> overlay);
  /// Removes a modal view.
  void dismissOverlay(const std::shared_ptr<TSView>& overlay);
  /// The modal views, bottom first.
  const std::vector<std::shared_ptr<TSView>>& overlays() const { return overlays_; }

  /// The application's notifications.
  TSNotificationCenter& notifications() { return notifications_; }

  /// The main loop's delayed calls.
  TSDelayedCalls& delayedCalls() { return calls_; }
  /// Runs work after a delay on the main loop.
  void performAfterDelay(double delay, std::function<void()> work) {
    calls_.performAfterDelay(delay, std::move(work));
  }

  /// One frame: delayed calls, the screens' updates, then every view's animations.
  void update(double dt);
  /// Seconds for which the next updates leave the picture as it is: 0 while a view animates
  /// or a screen's update moves things; else until the next delayed call (infinity: none).
  double secondsUntilChange() const;
  /// Draws the screens and the overlays.
  void draw(TSCanvas& canvas) const;

  // Input in window points.
  void touchBegan(TSPoint p);
  void touchMoved(TSPoint p);
  void touchEnded(TSPoint p);
  void touchCancelled();
  /// The mouse wheel turned by `lines` (positive: away from the player) over a point.
  void scrollWheel(TSPoint p, float lines);
  /// Text typed by the player, for the focused text field.
  void textInput(const std::string& text);
  /// Backspace, return or escape from the keyboard.
  void keyPressed(int key);

  /// The view that receives typed text, or null.
  void setFocusedTextTarget(std::weak_ptr<TSView> v) { focused_ = std::move(v); }
  std::shared_ptr<TSView> focusedTextTarget() const { return focused_.lock(); }

  /// A key or gamepad press: the top screen may take it (a game in play), else it moves or
  /// presses the focus among the buttons on top. False when nothing took it.
  bool controlPressed(TSControl control);
  /// Escape that no screen took: closes whatever is on top (an overlay, else the top screen
  /// goes back). False only when nothing is on top of the bare root screen.
  bool goBack();
  /// The button that has the keyboard's focus, or null.
  std::shared_ptr<TSButton> focusedButton();

  /// Sends a tap at a point (touch down and up), as a scripted player would.
  void tapAt(TSPoint p);

 private:
  void layoutScreen(TSViewController& screen);
  std::shared_ptr<TSView> hitTest(TSPoint p);
  /// The overlay on top, else the top screen's view; null when there is neither.
  TSView* topLayer() const;

  TSSize windowSize_;
  std::vector<std::shared_ptr<TSViewController>> screens_;
  std::vector<std::shared_ptr<TSView>> overlays_;
  std::shared_ptr<TSViewController> leaving_;  // a screen fading out after the unwind
  TSDelayedCalls calls_;
  TSNotificationCenter notifications_;
  std::shared_ptr<TSView> touched_;
  TSPoint lastTouch_;
  std::weak_ptr<TSView> focused_;
  mutable TSFocusNavigator focus_;
};

/// Keys that `keyPressed` understands.
enum TSKey : int { TSKeyBackspace = 1, TSKeyReturn = 2, TSKeyEscape = 3 };
