// TSScrollView: a view that shows part of a taller content view and moves it up and down with
// the mouse wheel and by dragging; what lies outside its bounds is not drawn. A touch that
// does not travel is a tap on the button of a row beneath it.
#pragma once

#include <memory>

#include "platform/ui/view.h"

class TSButton;

/// A vertical scroller: add rows to `contentView()`, then set the content's height.
class TSScrollView : public TSView {
 public:
  static std::shared_ptr<TSScrollView> create(TSViewRect frame);

  /// The view that holds what scrolls; its top is at the scroll view's top when not scrolled.
  const std::shared_ptr<TSView>& contentView() const { return content_; }
  /// Makes the content this tall and keeps the offset within it.
  void setContentHeight(float height);
  float contentHeight() const { return content_->size().height; }
  /// How far the content is scrolled up, from 0 to `maxOffset()`.
  float contentOffset() const { return offset_; }
  void setContentOffset(float offset);
  float maxOffset() const;
  /// Points scrolled by one line of the mouse wheel.
  static constexpr float kPointsPerWheelLine = 40;

  /// Points a touch may travel and still be a tap.
  static constexpr float kTapTravel = 8;

  /// Takes every touch that lands inside, so a drag anywhere in the list scrolls it.
  std::shared_ptr<TSView> hitTest(TSPoint pointInParent) override;
  void touchBegan(const TSUITouch& t) override;
  void touchMoved(const TSUITouch& t) override;
  void touchEnded(const TSUITouch& t) override;
  void touchCancelled(const TSUITouch& t) override;
  void scrollWheel(float lines) override;

 protected:
  TSScrollView() = default;

 private:
  std::shared_ptr<TSView> content_;
  float offset_ = 0;
  std::weak_ptr<TSButton> pressed_;  // the row's button under a touch that may be a tap
  float travelled_ = 0;
};
