// TSScrollView: the offset moves the content view; dragging follows the finger, the wheel
// moves a fixed step per line.
#include "platform/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/button.h"
#include "platform/ui/focus_navigator.h"

// Shows part of a taller content view by moving it up by an offset. The scroll view takes touches
// within its bounds itself, so a button under the finger is only remembered at touch down and
// tapped at the end if the finger has hardly moved. Drags, the wheel and height changes all pass
// through setContentOffset(), which keeps the offset in range.
std::shared_ptr<TSScrollView> TSScrollView::create(TSViewRect frame) {
  std::shared_ptr<TSScrollView> v(new TSScrollView());
  v->setFrame(frame);
  v->setClipsToBounds(true);
  v->content_ = TSView::create({0, 0, frame.width, frame.height});
  v->content_->setName("ScrollContent");
  v->addSubview(v->content_);
  return v;
}

float TSScrollView::maxOffset() const {
  // Content 900 high in a view of 600 gives 300; content that fits gives 0 and cannot scroll.
  return std::max(0.0f, content_->size().height - size().height);
}

void TSScrollView::setContentHeight(float height) {
  content_->setFrame({0, -offset_, size().width, std::max(height, 0.0f)});
  // Clamps the old offset to the new height: when content shrinks from 900 to 700 in a view of
  // 600, an offset of 300 falls to 100.
  setContentOffset(offset_);
}

void TSScrollView::setContentOffset(float offset) {
  offset_ = std::clamp(offset, 0.0f, maxOffset());
  const TSSize s = content_->size();
  content_->setCenter({s.width / 2, s.height / 2 - offset_});
}

std::shared_ptr<TSView> TSScrollView::hitTest(TSPoint pointInParent) {
  return TSView::hitTest(pointInParent) ? shared_from_this() : nullptr;
}

void TSScrollView::touchBegan(const TSUITouch& t) {
  // Touches come in window points; the content is hit in this view's own.
  const TSPoint middle = TSWindowCenter(*this);
  // A view of 300 by 400 centred on 200,300 has its corner at 50,100, so a touch at 60,120 becomes
  // 10,20.
  const TSPoint local{t.location.x - middle.x + size().width / 2,
                      t.location.y - middle.y + size().height / 2};
  pressed_ = std::dynamic_pointer_cast<TSButton>(content_->hitTest(local));
  travelled_ = 0;
}

void TSScrollView::touchMoved(const TSUITouch& t) {
  // This adds up the path, not the distance from the start, so moving away and back still counts
  // as a drag.
  travelled_ +=
      std::abs(t.location.x - t.previousLocation.x) + std::abs(t.location.y - t.previousLocation.y);
  if (travelled_ > kTapTravel) pressed_.reset();  // a drag, not a tap
  setContentOffset(offset_ - (t.location.y - t.previousLocation.y));
}

void TSScrollView::touchEnded(const TSUITouch& t) {
  // The last stretch counts too, so a jump at release can still rule out the tap.
  touchMoved(t);
  if (auto button = pressed_.lock()) {
    pressed_.reset();
    button->sendTap();
  }
}

void TSScrollView::touchCancelled(const TSUITouch&) {
  pressed_.reset();
}

void TSScrollView::scrollWheel(float lines) {
  // Positive lines lower the offset, which moves towards the top of the content.
  setContentOffset(offset_ - lines * kPointsPerWheelLine);
}
