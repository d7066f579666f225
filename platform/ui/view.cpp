// TSView: tree, hit testing, touches handed up the chain, and the per-view animations.
#include "platform/ui/view.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/canvas.h"
#include "platform/ui/view_controller.h"

// Keeps a tree of views and gives them hit testing, event forwarding and animation. A parent owns
// its subviews, while a child refers to its parent weakly, so the tree has no ownership cycle.
// Points go down the tree by being taken into each view's own coordinates, and unhandled touches
// go up it until a controller takes them. Animations are stored per view and advance when
// stepAnimations walks the tree; at most one runs for a given property. Views must be owned by
// shared pointers, because the methods hand out references to themselves.
std::shared_ptr<TSView> TSView::create(TSViewRect frame) {
  std::shared_ptr<TSView> v(new TSView());
  v->setFrame(frame);
  return v;
}

// The frame is stored as size and centre, so rotation turns the view about its middle without
// changing either.
void TSView::setFrame(TSViewRect f) {
  size_ = {f.width, f.height};
  center_ = f.center();
}

// Leaves the old parent first, so a view has one parent at a time. Adding it again to the same
// parent moves it to the end of the list, where hitTest looks first. The argument keeps the view
// alive in between.
void TSView::addSubview(std::shared_ptr<TSView> v) {
  if (!v || v.get() == this) return;
  v->removeFromSuperview();
  v->superview_ = weak_from_this();
  subviews_.push_back(std::move(v));
}

void TSView::removeFromSuperview() {
  auto parent = superview_.lock();
  // Cleared before the erase below, which may drop the last reference and destroy this view.
  superview_.reset();
  if (!parent) return;
  auto& list = parent->subviews_;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [this](const std::shared_ptr<TSView>& s) { return s.get() == this; }),
             list.end());
}

// Searches depth first with this view included, so among equal names the earliest in the tree
// wins.
std::shared_ptr<TSView> TSView::viewWithName(const std::string& n) {
  if (name_ == n) return shared_from_this();
  for (auto& s : subviews_) {
    if (auto found = s->viewWithName(n)) return found;
  }
  return nullptr;
}

namespace {

// A point in the parent's coordinates taken into a view's own coordinates, undoing rotation.
TSPoint intoView(const TSView& v, TSPoint p) {
  float dx = p.x - v.center().x;
  float dy = p.y - v.center().y;
  if (v.rotation() != 0) {
    const float c = std::cos(-v.rotation()), s = std::sin(-v.rotation());
    // rx is kept apart because the next line still needs the old dx. For a 40 by 20 view centred
    // at (100, 100) and turned a quarter, the point (100, 110) gives dx = 10, dy = 0 and so (30,
    // 10).
    const float rx = dx * c - dy * s;
    dy = dx * s + dy * c;
    dx = rx;
  }
  return {dx + v.size().width / 2, dy + v.size().height / 2};
}

}  // namespace

TSPoint TSView::convertFromWindow(TSPoint p) const {
  // The ancestors convert first, from the root down, since intoView expects a point in the
  // parent's coordinates.
  if (auto parent = superview_.lock()) p = parent->convertFromWindow(p);
  return intoView(*this, p);
}

bool TSView::isVisibleInWindow() const {
  // One hidden or nearly transparent ancestor is enough to hide the view, so the walk goes up to
  // the root.
  for (const TSView* v = this; v; v = v->superview_.lock().get()) {
    if (v->hidden_ || v->alpha_ <= 0.01f) return false;
  }
  return true;
}

std::shared_ptr<TSView> TSView::hitTest(TSPoint pointInParent) {
  if (hidden_ || alpha_ <= 0.01f || !userInteraction_) return nullptr;
  const TSPoint local = intoView(*this, pointInParent);
  // A point outside the bounds still goes on when an enlarged touch box in this subtree holds it;
  // otherwise a small button at the edge of its parent would lose its margin.
  if (!bounds().contains(local) && !touchReaches(local)) return nullptr;
  std::shared_ptr<TSView> grownHit;  // a subview reached by its touch box only
  // Runs from the last subview to the first, so later siblings win where they overlap.
  for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
    auto hit = (*it)->hitTest(local);
    if (!hit) continue;
    // A direct hit beats an enlarged one, even on a sibling further back. Take rows A (y 0 to 30)
    // and B (30 to 60), B added later, with a minimum height of 40: B's box starts at 25, so a
    // touch at 28 is noted for B, but A's bounds hold it and A wins.
    if ((*it)->bounds().contains(intoView(**it, local))) return hit;
    if (!grownHit) grownHit = hit;
  }
  if (grownHit) return grownHit;
  // touchReaches may have let the point in for a subview's sake, so the view claims it just when
  // its own touch box holds it.
  return touchBox().contains(local) ? shared_from_this() : nullptr;
}

TSViewRect TSView::touchBox() const {
  const float w = std::max(size_.width, minimumTouchSize_.width);
  const float h = std::max(size_.height, minimumTouchSize_.height);
  // The box grows evenly about the view: height 30 with a minimum of 40 runs from -5 to 35.
  // Without a minimum it equals the bounds.
  return {(size_.width - w) / 2, (size_.height - h) / 2, w, h};
}

// True when the grown touch box of the view or of one of its subviews holds a point.
bool TSView::touchReaches(TSPoint local) const {
  if (hidden_ || alpha_ <= 0.01f || !userInteraction_) return false;
  const bool grown = minimumTouchSize_.width > 0 || minimumTouchSize_.height > 0;
  if (grown && touchBox().contains(local)) return true;
  // A clipping view does not let its subviews' boxes reach beyond its bounds, so rows scrolled out
  // of sight take no touches there.
  if (clipsToBounds_) return false;
  return std::any_of(subviews_.begin(), subviews_.end(),
                     [local](const auto& s) { return s->touchReaches(intoView(*s, local)); });
}

void TSView::touchBegan(const TSUITouch& t) {
  // The nearest controller up the chain takes the touch and the climb ends there. Overrides that
  // handle a touch themselves stop it by not calling this one.
  if (controller_)
    controller_->touchBegan(t);
  else if (auto s = superview())
    s->touchBegan(t);
}
void TSView::touchMoved(const TSUITouch& t) {
  if (controller_)
    controller_->touchMoved(t);
  else if (auto s = superview())
    s->touchMoved(t);
}
void TSView::touchEnded(const TSUITouch& t) {
  if (controller_)
    controller_->touchEnded(t);
  else if (auto s = superview())
    s->touchEnded(t);
}
// Unlike touches, the wheel passes controllers by and climbs until an override such as the scroll
// view's takes it; at the root it is lost.
void TSView::scrollWheel(float lines) {
  if (auto s = superview()) s->scrollWheel(lines);
}

void TSView::touchCancelled(const TSUITouch& t) {
  if (controller_)
    controller_->touchCancelled(t);
  else if (auto s = superview())
    s->touchCancelled(t);
}

void TSView::drawContent(TSCanvas& canvas) const {
  if (backgroundColor_.alpha <= 0) return;
  canvas.fillRect({{size_.width / 2, size_.height / 2}, size_, 0, 1}, backgroundColor_,
                  cornerRadius_);
}

// Animations ----------------------------------------------------------------------------------

void TSView::animateCenter(TSPoint to, TSViewAnimationOptions o,
                           std::function<void(bool)> completion) {
  TSViewAnimation a;
  a.property = TSViewPropertyCenter;
  // Starts from where the view is now, so an animation that replaces a running one carries on
  // without a jump.
  a.fromPoint = center_;
  a.toPoint = to;
  a.options = o;
  a.completion = std::move(completion);
  startAnimation(std::move(a));
}

void TSView::animateAlpha(float to, TSViewAnimationOptions o,
                          std::function<void(bool)> completion) {
  TSViewAnimation a;
  a.property = TSViewPropertyAlpha;
  a.fromValue = alpha_;
  a.toValue = to;
  a.options = o;
  a.completion = std::move(completion);
  startAnimation(std::move(a));
}

void TSView::animateRotationBy(float angle, TSViewAnimationOptions o,
                               std::function<void(bool)> completion) {
  TSViewAnimation a;
  a.property = TSViewPropertyRotation;
  a.fromValue = rotation_;
  // The target is fixed from the rotation at the time of the call. A second turn started halfway
  // through a first adds its angle to the halfway value, not to the first one's target.
  a.toValue = rotation_ + angle;
  a.options = o;
  a.completion = std::move(completion);
  startAnimation(std::move(a));
}

// A new animation of a property takes over from the running one, which ends unfinished.
void TSView::startAnimation(TSViewAnimation a) {
  // The old callbacks are called after the new animation is in the list, because they may start
  // animations themselves and change the list during the loop.
  std::vector<std::function<void(bool)>> interrupted;
  for (auto it = animations_.begin(); it != animations_.end();) {
    if (it->property == a.property) {
      if (it->completion) interrupted.push_back(std::move(it->completion));
      it = animations_.erase(it);
    } else {
      ++it;
    }
  }
  animations_.push_back(std::move(a));
  for (auto& c : interrupted) c(false);
}

// The properties stay at their current values. The list is moved out first, so a callback may
// start a new animation without disturbing this loop or being stopped by it.
void TSView::removeAllAnimations() {
  auto stopped = std::move(animations_);
  animations_.clear();
  for (auto& a : stopped) {
    if (a.completion) a.completion(false);
  }
}

void TSView::applyAnimation(const TSViewAnimation& a, double progress) {
  if (progress == 1.0) {  // land exactly on the target, whatever the rounding on the way
    if (a.property == TSViewPropertyCenter)
      center_ = a.toPoint;
    else if (a.property == TSViewPropertyAlpha)
      alpha_ = a.toValue;
    else
      rotation_ = a.toValue;
    return;
  }
  const auto f = static_cast<float>(progress);
  switch (a.property) {
    case TSViewPropertyCenter:
      center_ = {a.fromPoint.x + (a.toPoint.x - a.fromPoint.x) * f,
                 a.fromPoint.y + (a.toPoint.y - a.fromPoint.y) * f};
      break;
    case TSViewPropertyAlpha:
      alpha_ = a.fromValue + (a.toValue - a.fromValue) * f;
      break;
    case TSViewPropertyRotation:
      rotation_ = a.fromValue + (a.toValue - a.fromValue) * f;
      break;
  }
}

// Looks through the whole subtree, so a parent counts as animating while a descendant does.
bool TSView::isAnimating() const {
  return hasAnimations() || std::any_of(subviews_.begin(), subviews_.end(),
                                        [](const auto& s) { return s->isAnimating(); });
}

void TSView::stepAnimations(double dt) {
  auto self = shared_from_this();  // a completion may drop the last other reference
  std::vector<std::function<void(bool)>> finished;
  for (auto it = animations_.begin(); it != animations_.end();) {
    it->elapsed += dt;
    const double p = it->progress();
    // A negative progress leaves the property untouched. A finished animation is passed exactly
    // 1.0, which applyAnimation takes as the sign to set the target itself.
    if (p >= 0) applyAnimation(*it, it->isDone() ? 1.0 : p);
    // Callbacks are collected, not run here, since one that starts an animation on this view would
    // invalidate the iterator.
    if (it->isDone()) {
      if (it->completion) finished.push_back(std::move(it->completion));
      it = animations_.erase(it);
    } else {
      ++it;
    }
  }
  // The copy also keeps the subviews alive while they are stepped. One removed by a sibling's
  // callback still gets this step.
  auto children = subviews_;  // completions may change the tree
  for (auto& s : children) s->stepAnimations(dt);
  // Runs after the subviews have moved, so a callback sees this view's subtree already advanced by
  // dt.
  for (auto& c : finished) c(true);
}
