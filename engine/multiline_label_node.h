// A node that draws a block of text broken into lines, and the measurer that breaks it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/text_node.h"

/// Measures text for line breaking. The window's program installs one that knows its fonts and
/// puts it in its games' contexts; without one, each character counts as 0.5 x the font size.
class TSTextMeasurer {
 public:
  virtual ~TSTextMeasurer() = default;
  /// Width in points of one line of UTF-8 text in a font and size.
  virtual float widthOfText(const std::string& text, const std::string& fontName,
                            float fontSize) const = 0;

  /// Installs the measurer (null restores the fixed per-character estimate).
  static void setShared(std::shared_ptr<TSTextMeasurer> measurer);
  /// The installed measurer, or the estimate.
  static const TSTextMeasurer& shared();
  /// The installed measurer, or null.
  static std::shared_ptr<const TSTextMeasurer> installed();
  /// Each character half as wide as the font is high: what a game without fonts measures.
  static const std::shared_ptr<const TSTextMeasurer>& estimate();
};

/// A block of text: explicit "\n" breaks, and word wrap at `paragraphWidth` when it is above 0.
/// Lines are `fontSize` x `lineSpacing` apart. The vertical alignment places the block: bottom
/// puts its lowest line's bottom at the position, top its first line's top, center its middle,
/// baseline the first line's baseline.
class TSMultilineLabelNode : public TSTextNode {
 public:
  /// An empty block in the named font, size 32, white, line spacing 1, centred.
  static std::shared_ptr<TSMultilineLabelNode> labelNodeWithFontNamed(const std::string& fontName);

  /// Width at which lines wrap; 0 wraps only at "\n".
  float paragraphWidth() const { return paragraphWidth_; }
  void setParagraphWidth(float width) { paragraphWidth_ = width; }
  /// Distance between baselines as a multiple of the font size.
  float lineSpacing() const { return lineSpacing_; }
  void setLineSpacing(float factor) { lineSpacing_ = factor; }

  /// What breaks the lines: a game's own measurer, else the installed one or the estimate.
  void setMeasurer(std::shared_ptr<const TSTextMeasurer> measurer) {
    measurer_ = std::move(measurer);
  }
  const TSTextMeasurer& measurer() const {
    return measurer_ ? *measurer_ : TSTextMeasurer::shared();
  }

  /// The text broken into lines (a trailing "\n" gives a last, empty line).
  std::vector<std::string> lines() const;
  /// Distance between two lines' baselines: font size x line spacing.
  float lineHeight() const { return fontSize() * lineSpacing_; }
  /// Height of the whole block: number of lines x line height.
  float totalHeight() const;
  /// The y of each line's baseline relative to the node's position, top line first.
  std::vector<float> lineBaselines() const;

  std::shared_ptr<TSNode> copy() const override;

 protected:
  explicit TSMultilineLabelNode(std::string fontName)
      : TSTextNode(std::move(fontName), TSLabelVerticalAlignmentModeCenter) {}
  TSMultilineLabelNode(const TSMultilineLabelNode&) = default;

 private:
  float paragraphWidth_ = 0;
  float lineSpacing_ = 1;
  std::shared_ptr<const TSTextMeasurer> measurer_;
};
