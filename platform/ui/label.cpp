// TSLabel and TSImageView drawing.
#include "platform/ui/label.h"

#include <algorithm>

std::shared_ptr<TSLabel> TSLabel::create(TSViewRect frame, std::string text) {
  // The constructor is protected, so std::make_shared could not call it.
  std::shared_ptr<TSLabel> l(new TSLabel());
  l->setFrame(frame);
  l->setText(std::move(text));
  l->setUserInteractionEnabled(false);
  return l;
}

namespace {

std::vector<std::string> splitParagraphs(const std::string& text) {
  // Starting with one empty paragraph makes empty text yield one entry and "a\n" yield two, the
  // second empty.
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == '\n')
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

}  // namespace

// Fills lines greedily: a word joins the current line while the measured result still fits, else
// it starts the next one. Newlines break first, then spaces within each paragraph.
std::vector<std::string> TSLabel::wrappedLines(TSCanvas& measurer, float width) const {
  if (width <= 0) width = size().width;
  std::vector<std::string> lines;
  for (const auto& paragraph : splitParagraphs(text_)) {
    std::string line, word;
    auto flushWord = [&] {
      // Runs of spaces and spaces at either end produce empty words; skipping them leaves single
      // spaces between words.
      if (word.empty()) return;
      std::string tried = line;
      if (!tried.empty()) tried += ' ';
      tried += word;
      // The test for an empty line keeps a word wider than the label whole on its own line,
      // instead of pushing a blank line before it.
      if (!line.empty() && measurer.textWidth(tried, fontName_, fontSize_) > width) {
        lines.push_back(line);
        line = word;
      } else {
        line = tried;
      }
      word.clear();
    };
    for (char c : paragraph) {
      if (c == ' ')
        flushWord();
      else
        word += c;
    }
    // The last word has no space after it, so it must be flushed here.
    flushWord();
    // Pushed even when empty, so a blank paragraph still takes up a line.
    lines.push_back(line);
  }
  return lines;
}

std::string TSLabel::fittedText(TSCanvas& measurer) const {
  const float width = size().width;
  if (!shortens_ || measurer.textWidth(text_, fontName_, fontSize_) <= width) return text_;
  static constexpr const char* kEllipsis = "\u2026";
  // Clamped so that the subtraction below cannot wrap round. With a tail of 6, "Alexandra (you)"
  // splits into "Alexandra" and " (you)", and only the first part is cut, giving for example
  // "Alexan… (you)".
  const size_t tailSize = std::min(keptTail_, text_.size());
  const std::string tail = text_.substr(text_.size() - tailSize);
  std::string kept = text_.substr(0, text_.size() - tailSize);
  const auto shortened = [&kept, &tail] {
    std::string shown = kept;
    shown += kEllipsis;
    shown += tail;
    return shown;
  };
  // Each turn removes at least one byte, so the loop ends. If even the ellipsis and tail are too
  // wide, they are returned all the same.
  while (!kept.empty()) {
    // Drop one whole character (a UTF-8 lead byte and its continuation bytes) and any space
    // that would then stand before the ellipsis.
    size_t cut = kept.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(kept[cut]) & 0xC0) == 0x80) --cut;
    kept.erase(cut);
    while (!kept.empty() && kept.back() == ' ') kept.pop_back();
    if (measurer.textWidth(shortened(), fontName_, fontSize_) <= width) break;
  }
  return shortened();
}

int TSLabel::estimatedLineCount() const {
  // Assumes 0.52 em per byte. At size 20 and width 208 that is about 20 bytes a line, so a 45-byte
  // paragraph counts 1 + 2 = 3 lines. The minimum of 1 keeps the division below sound for a label
  // without width.
  const float perLine = std::max(1.0f, size().width / (fontSize_ * 0.52f));
  int count = 0;
  for (const auto& p : splitParagraphs(text_))
    count += 1 + static_cast<int>(static_cast<float>(p.size()) / perLine);
  return count;
}

void TSLabel::drawContent(TSCanvas& canvas) const {
  TSView::drawContent(canvas);
  if (text_.empty()) return;
  if (multiline_) {
    const auto lines = wrappedLines(canvas);
    // The lines are centred as a block. Three lines at size 10 are 13 points high each, so in a
    // height of 100 their centres fall at 37, 50 and 63.
    const float lineHeight = fontSize_ * 1.3f;
    float y =
        size().height / 2 - lineHeight * static_cast<float>(lines.size()) / 2 + lineHeight / 2;
    for (const auto& line : lines) {
      canvas.drawText({{size().width / 2, y}, {size().width, lineHeight}, 0, 1}, line, fontName_,
                      fontSize_, textColor_, alignment_);
      y += lineHeight;
    }
    return;
  }
  canvas.drawText({{size().width / 2, size().height / 2}, size(), 0, 1}, fittedText(canvas),
                  fontName_, fontSize_, textColor_, alignment_);
}

std::shared_ptr<TSImageView> TSImageView::create(TSViewRect frame, std::string imageName) {
  std::shared_ptr<TSImageView> v(new TSImageView());
  v->setFrame(frame);
  v->setImageName(std::move(imageName));
  v->setUserInteractionEnabled(false);
  return v;
}

void TSImageView::drawContent(TSCanvas& canvas) const {
  // The base content goes first so that the image lands on top of it.
  TSView::drawContent(canvas);
  if (!imageName_.empty())
    canvas.drawImage({{size().width / 2, size().height / 2}, size(), 0, 1}, imageName_, tint_);
}
