// TSView: a rectangle on screen with centre, size, alpha, hidden flag, rotation and subviews,
// the base of the view toolkit's buttons, labels and screens. Coordinates are points, y down.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/color.h"
#include "platform/ui/view_animation.h"
#include "platform/ui/view_geometry.h"

class TSCanvas;
class TSViewController;

/// One touch as the toolkit sees it: where it is now, in window points.
struct TSUITouch {
  TSPoint location;
  TSPoint previousLocation;
};

/// A view in a tree of views; children are drawn over their parent in order of addition.
class TSView : public std::enable_shared_from_this<TSView> {
 public:
  /// A plain view with the given frame.
  static std::shared_ptr<TSView> create(TSViewRect frame = {});
  virtual ~TSView() = default;

  /// Centre in the parent's coordinates.
  TSPoint center() const { return center_; }
  void setCenter(TSPoint c) { center_ = c; }
  /// Size in points.
  TSSize size() const { return size_; }
  void setSize(TSSize s) { size_ = s; }
  /// Frame in the parent's coordinates (ignores rotation).
  TSViewRect frame() const { return TSViewRectCentered(center_, size_); }
  void setFrame(TSViewRect f);
  /// Bounds in the view's own coordinates: origin (0, 0) and the size.
  TSViewRect bounds() const { return {0, 0, size_.width, size_.height}; }

  float alpha() const { return alpha_; }
  void setAlpha(float a) { alpha_ = a; }
  bool isHidden() const { return hidden_; }
  void setHidden(bool h) { hidden_ = h; }
  /// Rotation in radians about the centre, clockwise on screen.
  float rotation() const { return rotation_; }
  void setRotation(float r) { rotation_ = r; }
  TSColor backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(TSColor c) { backgroundColor_ = c; }
  /// Radius of the rounded corners of the background.
  float cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(float r) { cornerRadius_ = r; }
  /// Whether touches may land on this view and its subviews.
  bool isUserInteractionEnabled() const { return userInteraction_; }
  void setUserInteractionEnabled(bool e) { userInteraction_ = e; }
  /// Whether subviews are cut to this view's bounds (an upright view only).
  bool clipsToBounds() const { return clipsToBounds_; }
  void setClipsToBounds(bool c) { clipsToBounds_ = c; }
  /// A name for finding the view in tests and screenshots.
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }

  // Tree.
  void addSubview(std::shared_ptr<TSView> v);
  void removeFromSuperview();
  const std::vector<std::shared_ptr<TSView>>& subviews() const { return subviews_; }
  std::shared_ptr<TSView> superview() const { return superview_.lock(); }
  /// The first view of this name in the subtree (depth first), or null.
  std::shared_ptr<TSView> viewWithName(const std::string& n);
  /// The controller whose root view this is, if any.
  TSViewController* controller() const { return controller_; }
  void setController(TSViewController* c) { controller_ = c; }

  /// A point in window coordinates converted into this view's own coordinates.
  TSPoint convertFromWindow(TSPoint p) const;
  /// True when the view, its ancestors included, is visible to the player.
  bool isVisibleInWindow() const;
  /// The deepest visible, interactive view under a point given in the parent's coordinates. A
  /// view the point lies in comes before one whose touch box alone reaches it.
  virtual std::shared_ptr<TSView> hitTest(TSPoint pointInParent);
  /// The smallest box, centred on the view, in which it takes touches: a small control grows
  /// easier to hit while what it draws stays where it is. Superviews pass touches in the box
  /// down to it where it lies outside them (not through a view that clips).
  void setMinimumTouchSize(TSSize s) { minimumTouchSize_ = s; }
  /// Where the view takes touches, in its own coordinates: its bounds grown to the minimum.
  TSViewRect touchBox() const;

  // Animations.
  /// Animates the centre to a point; the completion learns whether it ran to the end.
  void animateCenter(TSPoint to, TSViewAnimationOptions o,
                     std::function<void(bool)> completion = {});
  /// Animates the alpha to a value.
  void animateAlpha(float to, TSViewAnimationOptions o, std::function<void(bool)> completion = {});
  /// Animates the rotation by an angle from where it is now.
  void animateRotationBy(float angle, TSViewAnimationOptions o,
                         std::function<void(bool)> completion = {});
  /// Stops every animation of this view where it is; completions get false.
  void removeAllAnimations();
  /// True while an animation of this view runs or waits for its delay.
  bool hasAnimations() const { return !animations_.empty(); }
  /// True while this view or any view below it has an animation.
  bool isAnimating() const;
  /// Advances this view's animations and those of its subviews by dt seconds.
  void stepAnimations(double dt);

  // Touches: a view that takes them overrides these; the default hands them to its controller.
  virtual void touchBegan(const TSUITouch& t);
  virtual void touchMoved(const TSUITouch& t);
  virtual void touchEnded(const TSUITouch& t);
  virtual void touchCancelled(const TSUITouch& t);
  /// The mouse wheel turned over this view by `lines` (positive: away from the player). The
  /// default hands it to the superview; a view that scrolls takes it.
  virtual void scrollWheel(float lines);

  /// Typed text while this view has the keyboard focus.
  virtual void insertText(const std::string&) {}
  /// A key (TSKey) while this view has the keyboard focus.
  virtual void keyPressed(int) {}
  /// Escape over a modal view: it closes itself as its own way out would; false when it has
  /// none.
  virtual bool cancel() { return false; }

  /// Draws this view's own content (not its subviews) into its bounds.
  virtual void drawContent(TSCanvas& canvas) const;

 protected:
  TSView() = default;

 private:
  void startAnimation(TSViewAnimation a);
  void applyAnimation(const TSViewAnimation& a, double progress);
  TSView* touchTarget();
  bool touchReaches(TSPoint local) const;

  TSPoint center_;
  TSSize size_;
  float alpha_ = 1;
  bool hidden_ = false;
  float rotation_ = 0;
  TSColor backgroundColor_ = TSColor::clear();
  float cornerRadius_ = 0;
  bool userInteraction_ = true;
  bool clipsToBounds_ = false;
  TSSize minimumTouchSize_;
  std::string name_;
  std::vector<std::shared_ptr<TSView>> subviews_;
  std::weak_ptr<TSView> superview_;
  TSViewController* controller_ = nullptr;
  std::vector<TSViewAnimation> animations_;
};
