// What every text node shares: the text, its font, size and colour, and its alignment.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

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

/// The properties of a label, single-line or not: size 32, white and centred across unless set.
class TSTextNode : public TSNode {
 public:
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

 protected:
  TSTextNode(std::string fontName, TSLabelVerticalAlignmentMode vertical)
      : fontName_(std::move(fontName)), vertical_(vertical) {}
  TSTextNode(const TSTextNode&) = default;

 private:
  std::string text_;
  std::string fontName_;
  float fontSize_ = 32;
  TSColor fontColor_ = TSColor::white();
  TSLabelHorizontalAlignmentMode horizontal_ = TSLabelHorizontalAlignmentModeCenter;
  TSLabelVerticalAlignmentMode vertical_;
};
