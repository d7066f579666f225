// A node that draws one line of text.
#pragma once

#include <memory>
#include <string>

#include "engine/color.h"
#include "engine/node.h"

/// Where a label's text sits horizontally relative to its position.
enum TSLabelHorizontalAlignmentMode : int32_t {
  TSLabelHorizontalAlignmentModeCenter = 0,
  TSLabelHorizontalAlignmentModeLeft = 1,
  TSLabelHorizontalAlignmentModeRight = 2,
};

/// Where a label's text sits vertically relative to its position.
enum TSLabelVerticalAlignmentMode : int32_t {
  TSLabelVerticalAlignmentModeBaseline = 0,
  TSLabelVerticalAlignmentModeCenter = 1,
  TSLabelVerticalAlignmentModeTop = 2,
  TSLabelVerticalAlignmentModeBottom = 3,
};

/// A single-line text label.
class TSLabelNode : public TSNode {
 public:
  /// An empty label in the named font, size 32, white, centred on its baseline.
  static std::shared_ptr<TSLabelNode> labelNodeWithFontNamed(const std::string& fontName);

  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }
  const std::string& fontName() const { return fontName_; }
  void setFontName(std::string name) { fontName_ = std::move(name); }
  float fontSize() const { return fontSize_; }
  void setFontSize(float size) { fontSize_ = size; }
  TSColor fontColor() const { return fontColor_; }
  void setFontColor(TSColor color) { fontColor_ = color; }
  TSLabelHorizontalAlignmentMode horizontalAlignmentMode() const { return horizontal_; }
  void setHorizontalAlignmentMode(TSLabelHorizontalAlignmentMode m) { horizontal_ = m; }
  TSLabelVerticalAlignmentMode verticalAlignmentMode() const { return vertical_; }
  void setVerticalAlignmentMode(TSLabelVerticalAlignmentMode m) { vertical_ = m; }

  std::shared_ptr<TSNode> copy() const override;

 protected:
  explicit TSLabelNode(std::string fontName) : fontName_(std::move(fontName)) {}
  TSLabelNode(const TSLabelNode&) = default;

 private:
  std::string text_;
  std::string fontName_;
  float fontSize_ = 32;
  TSColor fontColor_ = TSColor::white();
  TSLabelHorizontalAlignmentMode horizontal_ = TSLabelHorizontalAlignmentModeCenter;
  TSLabelVerticalAlignmentMode vertical_ = TSLabelVerticalAlignmentModeBaseline;
};
