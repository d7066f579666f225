// TSButton: a control drawn with an image per state (normal, highlighted, selected, both) or as
// a rounded, titled plate, with an enabled flag and actions on touch-down and tap.
#pragma once

#include <array>
#include <functional>

#include "platform/ui/label.h"

/// Control states; highlighted and selected combine.
enum TSControlState : int {
  TSControlStateNormal = 0,
  TSControlStateHighlighted = 1,
  TSControlStateSelected = 2,
  TSControlStateHighlightedSelected = 3,
};

/// A tappable button.
class TSButton : public TSView {
 public:
  static std::shared_ptr<TSButton> create(TSViewRect frame);

  /// The image for a state; an empty name falls back as the platform does (both states to
  /// selected, then to normal; highlighted to normal, drawn darker).
  void setImage(const std::string& name, TSControlState state);
  /// The image that the button shows now.
  std::string currentImage() const;
  /// The image stored for one state (no fallback).
  const std::string& imageForState(TSControlState s) const { return images_[s]; }

  /// Title drawn over the button (plates of alerts and sheets).
  void setTitle(std::string t) { title_ = std::move(t); }
  const std::string& title() const { return title_; }
  void setTitleColor(TSColor c) { titleColor_ = c; }
  void setTitleFont(std::string name, float size);

  bool isEnabled() const { return enabled_; }
  void setEnabled(bool e);
  bool isSelected() const { return selected_; }
  void setSelected(bool s) { selected_ = s; }
  bool isHighlighted() const { return highlighted_; }

  /// Runs when a touch goes down on the button.
  void setTouchDownAction(std::function<void()> a) { touchDown_ = std::move(a); }
  /// Runs when a touch that went down on the button is lifted over it.
  void setTapAction(std::function<void()> a) { tap_ = std::move(a); }
  /// Presses the button as a player's tap would (touch-down, then tap), if enabled.
  void sendTap();

  std::shared_ptr<TSView> hitTest(TSPoint pointInParent) override;
  void touchBegan(const TSUITouch& t) override;
  void touchMoved(const TSUITouch& t) override;
  void touchEnded(const TSUITouch& t) override;
  void touchCancelled(const TSUITouch& t) override;
  void drawContent(TSCanvas& canvas) const override;

 protected:
  TSButton() = default;

 private:
  bool isTouchNear(const TSUITouch& t) const;
  float fittedTitleSize(TSCanvas& canvas) const;

  std::array<std::string, 4> images_;
  std::string title_;
  TSColor titleColor_ = TSColor::white();
  std::string titleFont_ = "HelveticaNeue-Medium";
  float titleSize_ = 17;
  bool enabled_ = true;
  bool selected_ = false;
  bool highlighted_ = false;
  bool tracking_ = false;
  std::function<void()> touchDown_;
  std::function<void()> tap_;
};
