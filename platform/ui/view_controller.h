// TSViewController: one screen of the application, with its root view, its appearance
// callbacks and the touches that no control of the screen took.
#pragma once

#include <memory>

#include "platform/ui/controls.h"
#include "platform/ui/view.h"

class TSScreenStack;

/// A screen: owns its root view, built on first use by `loadView` and `viewDidLoad`.
class TSViewController : public std::enable_shared_from_this<TSViewController> {
 public:
  virtual ~TSViewController();

  /// The root view, loaded on first call.
  std::shared_ptr<TSView> view();
  /// True once the root view has been made.
  bool isViewLoaded() const { return view_ != nullptr; }
  /// The stack that shows this screen, or null while it is not shown.
  TSScreenStack* screenStack() const { return stack_; }
  void setScreenStack(TSScreenStack* s) { stack_ = s; }
  /// The size the root view gets; set by the stack before the view loads.
  void setViewSize(TSSize s) { viewSize_ = s; }
  TSSize viewSize() const { return viewSize_; }

  /// Builds the views of the screen (layout in code).
  virtual void loadView();
  /// Called once after `loadView`.
  virtual void viewDidLoad() {}
  /// Called each time the screen is about to show.
  virtual void viewWillAppear(bool /*animated*/) {}
  /// Called each time the screen is about to be covered or left.
  virtual void viewWillDisappear(bool /*animated*/) {}
  /// Called every frame while the screen shows, before the views' animations step.
  virtual void update(double /*dt*/) {}
  /// Seconds for which `update` leaves the picture as it is (infinity: it changes nothing; a
  /// screen whose update moves things says 0 while they move).
  virtual double secondsUntilChange() const;

  /// A key or gamepad press while this screen is on top; true when the screen took it (the
  /// default leaves it to the focus among the screen's buttons).
  virtual bool controlPressed(TSControl /*control*/) { return false; }
  /// Escape that nothing on the screen took: leave as the screen's own close or back button
  /// would; false when the screen has nowhere to go back to (the bare main menu).
  virtual bool goBack() { return false; }

  /// Touches that landed on the root view or on a view that does not take them.
  virtual void touchBegan(const TSUITouch&) {}
  virtual void touchMoved(const TSUITouch&) {}
  virtual void touchEnded(const TSUITouch&) {}
  virtual void touchCancelled(const TSUITouch&) {}

 protected:
  /// Replaces the root view (for `loadView`).
  void setView(std::shared_ptr<TSView> v);
  /// Sets and returns a white root view of the screen's size, where most screens start.
  std::shared_ptr<TSView> setWhiteRootView();

 private:
  std::shared_ptr<TSView> view_;
  TSScreenStack* stack_ = nullptr;
  TSSize viewSize_{320, 568};
};
