// TSButton: state images, touch tracking and drawing.
#include "platform/ui/button.h"

#include <algorithm>

// Follows one touch from press to release and draws the button to match. A touch is tracked from
// the moment it goes down on an enabled button until it ends, is cancelled or the button is
// disabled; being highlighted only says that the finger is currently near. The tap action runs on
// release, and drawing reads the same flags to pick the image and shading.
std::shared_ptr<TSButton> TSButton::create(TSViewRect frame) {
  std::shared_ptr<TSButton> b(new TSButton());
  b->setFrame(frame);
  return b;
}

void TSButton::setImage(const std::string& name, TSControlState state) {
  images_[state] = name;
}

std::string TSButton::currentImage() const {
  // The two flags are separate bits, 1 and 2, so the sum is a valid index from 0 to 3 into
  // images_.
  const int state =
      (highlighted_ ? TSControlStateHighlighted : 0) | (selected_ ? TSControlStateSelected : 0);
  if (!images_[state].empty()) return images_[state];
  if (state == TSControlStateHighlightedSelected && !images_[TSControlStateSelected].empty())
    return images_[TSControlStateSelected];
  return images_[TSControlStateNormal];
}

void TSButton::setTitleFont(std::string name, float size) {
  titleFont_ = std::move(name);
  titleSize_ = size;
}

void TSButton::setEnabled(bool e) {
  enabled_ = e;
  // Dropping the tracking as well means that a finger already down cannot cause a tap when it
  // lifts, even if the button is enabled again by then.
  if (!e) highlighted_ = tracking_ = false;
}

void TSButton::sendTap() {
  if (!enabled_) return;
  if (touchDown_) touchDown_();
  if (tap_) tap_();
}

std::shared_ptr<TSView> TSButton::hitTest(TSPoint pointInParent) {
  auto hit = TSView::hitTest(pointInParent);
  return hit ? shared_from_this() : nullptr;  // the button takes touches on its title too
}

// A finger that drifts a little off the button still counts as on it.
bool TSButton::isTouchNear(const TSUITouch& t) const {
  const TSPoint p = convertFromWindow(t.location);
  // A button 100 points wide accepts x from -40 up to, but not including, 140.
  const float slop = 40;
  return p.x >= -slop && p.y >= -slop && p.x < size().width + slop && p.y < size().height + slop;
}

void TSButton::touchBegan(const TSUITouch&) {
  if (!enabled_) return;
  tracking_ = highlighted_ = true;
  if (touchDown_) touchDown_();
}

void TSButton::touchMoved(const TSUITouch& t) {
  // Tracking stays on while the finger is away, so sliding back lights the button again.
  if (tracking_) highlighted_ = isTouchNear(t);
}

void TSButton::touchEnded(const TSUITouch& t) {
  if (!tracking_) return;
  const bool inside = isTouchNear(t);
  // Cleared before the action runs, so the action already sees a released button.
  tracking_ = highlighted_ = false;
  if (inside && enabled_ && tap_) {
    auto keep = shared_from_this();  // the action may tear down the screen
    tap_();
  }
}

void TSButton::touchCancelled(const TSUITouch&) {
  tracking_ = highlighted_ = false;
}

namespace {

constexpr float kTitleMargin = 0.16f;  // of the plate's shorter side, kept clear at either end

}  // namespace

// A title too long for the plate is drawn smaller rather than spilling past its edges (a row of
// nine-digit scores).
float TSButton::fittedTitleSize(TSCanvas& canvas) const {
  const TSSize s = size();
  const float room = s.width - 2 * kTitleMargin * std::min(s.width, s.height);
  const float width = canvas.textWidth(title_, titleFont_, titleSize_);
  return width > room && room > 0 ? titleSize_ * room / width : titleSize_;
}

void TSButton::drawContent(TSCanvas& canvas) const {
  const TSSize s = size();
  const TSCanvasPlacement box{{s.width / 2, s.height / 2}, s, 0, enabled_ ? 1.0f : 0.45f};
  TSColor plate = backgroundColor();
  if (plate.alpha > 0) {
    if (highlighted_)
      plate = {plate.red * 0.8f, plate.green * 0.8f, plate.blue * 0.8f, plate.alpha};
    canvas.fillRect(box, plate, cornerRadius());
  }
  const std::string image = currentImage();
  if (!image.empty()) {
    // No own highlighted image: the normal one shows dimmed as the pressed state.
    TSCanvasPlacement imageBox = box;
    if (highlighted_ && image == images_[TSControlStateNormal]) imageBox.alpha *= 0.6f;
    canvas.drawImage(imageBox, image, TSColor::white());
  }
  if (!title_.empty()) {
    TSColor c = titleColor_;
    if (highlighted_ && plate.alpha <= 0) c.alpha *= 0.5f;
    canvas.drawText(box, title_, titleFont_, fittedTitleSize(canvas), c, TSTextAlignmentCenter);
  }
}
