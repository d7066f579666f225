// Multi-line labels: breaking text into lines and placing the lines.
#include "engine/multiline_label_node.h"

#include <mutex>

namespace {

// Headless stand-in: every character is half as wide as the font is high.
class EstimatingMeasurer : public TSTextMeasurer {
 public:
  // The font name plays no part. At size 32 a two-byte "é" counts once and measures 16 points.
  float widthOfText(const std::string& text, const std::string&, float fontSize) const override {
    size_t characters = 0;
    for (unsigned char c : text) {
      if ((c & 0xC0) != 0x80) ++characters;  // count UTF-8 lead bytes only
    }
    return 0.5f * fontSize * static_cast<float>(characters);
  }
};

std::shared_ptr<TSTextMeasurer>& installedMeasurer() {
  static std::shared_ptr<TSTextMeasurer> measurer;
  return measurer;
}

// Greedy word wrap of one paragraph; a word wider than the width keeps a line of its own.
void wrapParagraph(const TSTextMeasurer& measurer, const std::string& paragraph, float width,
                   const std::string& font, float size, std::vector<std::string>& out) {
  std::vector<std::string> words;
  size_t start = 0;
  while (start < paragraph.size()) {
    size_t end = paragraph.find(' ', start);
    if (end == std::string::npos) end = paragraph.size();
    // Runs of spaces yield no empty words, so wrapped text loses leading, trailing and doubled
    // spaces.
    if (end > start) words.push_back(paragraph.substr(start, end - start));
    start = end + 1;
  }
  // A paragraph of spaces alone still takes up one empty line, which keeps its height in the
  // block.
  if (words.empty()) {
    out.emplace_back();
    return;
  }
  std::string line = words.front();
  for (size_t i = 1; i < words.size(); ++i) {
    std::string candidate = line + " " + words[i];
    // The whole candidate is measured, spaces included, and an exact fit stays. By the estimate at
    // size 32 and width 100, "ab cd" is 80 wide and fits; adding " ef" makes 128, so "ef" starts
    // the next line.
    if (measurer.widthOfText(candidate, font, size) > width) {
      out.push_back(line);
      line = words[i];
    } else {
      line = std::move(candidate);
    }
  }
  out.push_back(line);
}

// Offset from the top of a line's box down to its baseline, as a fraction of the font size.
constexpr float kBaselineFromTop = 0.8f;

}  // namespace

void TSTextMeasurer::setShared(std::shared_ptr<TSTextMeasurer> measurer) {
  installedMeasurer() = std::move(measurer);
}

// The reference stays good only while the measurer is owned somewhere; setShared drops the queue's
// own hold on the old one.
const TSTextMeasurer& TSTextMeasurer::shared() {
  const auto& installed = installedMeasurer();
  return installed ? *installed : *estimate();
}

std::shared_ptr<const TSTextMeasurer> TSTextMeasurer::installed() {
  return installedMeasurer();
}

const std::shared_ptr<const TSTextMeasurer>& TSTextMeasurer::estimate() {
  static const std::shared_ptr<const TSTextMeasurer> measurer =
      std::make_shared<const EstimatingMeasurer>();
  return measurer;
}

std::shared_ptr<TSMultilineLabelNode> TSMultilineLabelNode::labelNodeWithFontNamed(
    const std::string& fontName) {
  return std::shared_ptr<TSMultilineLabelNode>(new TSMultilineLabelNode(fontName));
}

// Splits at each "\n" first, then wraps each paragraph by itself. The result has at least one
// line, even for empty text. Nothing is cached: every call breaks the text again, so changed text,
// font or width needs no invalidation.
std::vector<std::string> TSMultilineLabelNode::lines() const {
  std::vector<std::string> result;
  size_t start = 0;
  while (true) {
    size_t end = text().find('\n', start);
    std::string paragraph =
        text().substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (paragraphWidth_ > 0 && !paragraph.empty()) {
      wrapParagraph(measurer(), paragraph, paragraphWidth_, fontName(), fontSize(), result);
    } else {
      result.push_back(paragraph);
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return result;
}

float TSMultilineLabelNode::totalHeight() const {
  return static_cast<float>(lines().size()) * lineHeight();
}

// Here top is the y of the block's upper edge relative to the node, with y up, and each baseline
// is measured down from it. Two lines at size 10 and spacing 1 are 20 high with the first baseline
// 8 below the top: centred, top is 10 and the baselines are 2 and -8; aligned to the baseline,
// they are 0 and -10.
std::vector<float> TSMultilineLabelNode::lineBaselines() const {
  size_t count = lines().size();
  float height = static_cast<float>(count) * lineHeight();
  float firstBaseline = kBaselineFromTop * fontSize();
  float top = 0;
  switch (verticalAlignmentMode()) {
    case TSLabelVerticalAlignmentModeBottom:
      top = height;
      break;
    case TSLabelVerticalAlignmentModeTop:
      top = 0;
      break;
    case TSLabelVerticalAlignmentModeCenter:
      top = height / 2;
      break;
    case TSLabelVerticalAlignmentModeBaseline:
      top = firstBaseline;
      break;
  }
  std::vector<float> baselines;
  for (size_t i = 0; i < count; ++i) {
    baselines.push_back(top - firstBaseline - static_cast<float>(i) * lineHeight());
  }
  return baselines;
}

std::shared_ptr<TSNode> TSMultilineLabelNode::copy() const {
  // The copy shares the measurer with the original. The copy constructor leaves children out, so
  // they are added in the next step.
  auto label = std::shared_ptr<TSMultilineLabelNode>(new TSMultilineLabelNode(*this));
  label->copyChildrenFrom(*this);
  return label;
}
