// TSLabel: one line of text in a font, size, colour and alignment.
#pragma once

#include <vector>

#include "platform/ui/canvas.h"
#include "platform/ui/view.h"

/// A text label; by default it lets touches pass to the views beneath.
class TSLabel : public TSView {
 public:
  static std::shared_ptr<TSLabel> create(TSViewRect frame, std::string text = {});

  const std::string& text() const { return text_; }
  void setText(std::string t) { text_ = std::move(t); }
  const std::string& fontName() const { return fontName_; }
  void setFontName(std::string f) { fontName_ = std::move(f); }
  float fontSize() const { return fontSize_; }
  void setFontSize(float s) { fontSize_ = s; }
  TSColor textColor() const { return textColor_; }
  void setTextColor(TSColor c) { textColor_ = c; }
  TSTextAlignment alignment() const { return alignment_; }
  void setAlignment(TSTextAlignment a) { alignment_ = a; }
  /// When set, the text breaks into lines at spaces and "\n" to fit the width.
  bool isMultiline() const { return multiline_; }
  void setMultiline(bool m) { multiline_ = m; }
  /// The lines the text breaks into at a width (the label's when 0) with a measurer.
  std::vector<std::string> wrappedLines(TSCanvas& measurer, float width = 0) const;
  /// When set, a single line wider than the label is drawn shortened to it with an ellipsis
  /// before its last `keptTail` bytes (a tag such as " (you)" that must stay readable).
  void setShortensToFit(bool s, size_t keptTail = 0) {
    shortens_ = s;
    keptTail_ = keptTail;
  }
  /// The text as drawn at the label's width: whole, or shortened with an ellipsis.
  std::string fittedText(TSCanvas& measurer) const;
  /// A rough line count for laying out before any canvas exists.
  int estimatedLineCount() const;

  void drawContent(TSCanvas& canvas) const override;

 protected:
  TSLabel() = default;

 private:
  std::string text_;
  std::string fontName_ = "HelveticaNeue-Medium";
  float fontSize_ = 17;
  TSColor textColor_ = TSColor::black();
  TSTextAlignment alignment_ = TSTextAlignmentCenter;
  bool multiline_ = false;
  bool shortens_ = false;
  size_t keptTail_ = 0;
};

/// A view that shows one image of the texture folder stretched to its bounds.
class TSImageView : public TSView {
 public:
  static std::shared_ptr<TSImageView> create(TSViewRect frame, std::string imageName);
  const std::string& imageName() const { return imageName_; }
  void setImageName(std::string n) { imageName_ = std::move(n); }
  /// Colour the image is multiplied by (white leaves it as drawn).
  void setTint(TSColor c) { tint_ = c; }
  void drawContent(TSCanvas& canvas) const override;

 protected:
  TSImageView() = default;

 private:
  std::string imageName_;
  TSColor tint_ = TSColor::white();
};
