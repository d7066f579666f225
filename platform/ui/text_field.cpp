// TSTextField: editing and drawing.
#include "platform/ui/text_field.h"

#include "platform/ui/alert_view.h"
#include "platform/ui/screen_stack.h"

// Edits a single string at its end and draws it with a caret. Focus lives in the screen stack as
// one weak reference, not in the field: a touch registers the field there, and isFocused compares
// against it, so focusing one field takes the focus from another. Typing and backspace both go
// through setText and then the change action. Both treat a UTF-8 sequence as one unit, though the
// length limit counts bytes. The stack is held as a plain pointer and must outlive the field.
std::shared_ptr<TSTextField> TSTextField::create(TSViewRect frame, TSScreenStack& stack) {
  std::shared_ptr<TSTextField> f(new TSTextField());
  f->setFrame(frame);
  f->stack_ = &stack;
  f->setUserInteractionEnabled(true);
  f->setBackgroundColor(TSUIStyle::field());
  f->setCornerRadius(10);
  f->setTextColor(TSUIStyle::text());
  f->setAlignment(TSTextAlignmentLeft);
  return f;
}

void TSTextField::focus() {
  if (stack_) stack_->setFocusedTextTarget(weak_from_this());
}

bool TSTextField::isFocused() const {
  return stack_ && stack_->focusedTextTarget().get() == this;
}

void TSTextField::insertText(const std::string& typed) {
  std::string t = text();
  bool cut = false;
  for (char c : typed) {
    // Skipped before the length check, so a newline typed into a full field does not count as cut.
    if (static_cast<unsigned char>(c) < 0x20) continue;  // no control characters
    if (t.size() >= maxLength_) {
      cut = true;
      break;
    }
    t += c;
  }
  // Never leave half a UTF-8 sequence at the end after the length cut.
  while (!t.empty()) {
    // Steps back over continuation bytes (10xxxxxx) to the first byte of the last character.
    size_t start = t.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(t[start]) & 0xC0) == 0x80) --start;
    const auto lead = static_cast<unsigned char>(t[start]);
    // The lead byte tells how many bytes the character needs; a stray continuation byte counts as
    // complete, so the loop ends.
    const size_t need = lead < 0x80    ? 1
                        : lead >= 0xF0 ? 4
                        : lead >= 0xE0 ? 3
                        : lead >= 0xC0 ? 2
                                       : 1;
    // With a limit of 5, adding the two-byte é to "abcd" fits its first byte alone. That needs 2
    // and has 1, so it is erased and the text is "abcd" again, reported as cut.
    if (t.size() - start >= need) break;
    t.erase(start);
    cut = true;
  }
  setText(t);
  if (onChange_) onChange_(cut);
}

void TSTextField::keyPressed(int key) {
  if (key == TSKeyBackspace) {
    std::string t = text();
    if (t.empty()) return;
    // The same walk back as in insertText, so backspace takes all the bytes of é and never leaves
    // a broken sequence.
    size_t end = t.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(t[end]) & 0xC0) == 0x80) --end;
    t.erase(end);
    setText(t);
    if (onChange_) onChange_(false);
  } else if (key == TSKeyReturn && onReturn_) {
    onReturn_();
  } else if (key == TSKeyEscape && stack_) {
    stack_->setFocusedTextTarget({});
  }
}

void TSTextField::touchBegan(const TSUITouch&) {
  focus();
}

void TSTextField::drawContent(TSCanvas& canvas) const {
  const TSSize s = size();
  canvas.fillRect({{s.width / 2, s.height / 2}, s, 0, 1}, backgroundColor(), cornerRadius());
  if (isFocused())
    canvas.fillRect({{s.width / 2, s.height - 1.5f}, {s.width - 2 * cornerRadius(), 2}, 0, 1},
                    TSUIStyle::accent(), 1);
  const float inset = 12;
  // Placements here are in the field's own points: centre, size, rotation and alpha.
  const TSCanvasPlacement box{{s.width / 2, s.height / 2}, {s.width - 2 * inset, s.height}, 0, 1};
  const bool empty = text().empty();
  std::string shown = empty ? placeholder_ : text();
  // A focused field shows the caret in place of the placeholder. An empty unfocused field without
  // a placeholder leaves nothing to draw below.
  if (isFocused()) shown = (empty ? "" : text()) + "|";
  if (shown.empty()) return;
  if (isMultiline() && !empty) {
    // Lines from the top-left corner, inset like the single line.
    const float lineHeight = fontSize() * 1.3f;
    // The y of a line is its centre, so the first sits half a line below the inset: at font size
    // 20 a line is 26 high and y starts at 12 + 13 = 25.
    float y = inset + lineHeight / 2;
    const auto lines = wrappedLines(canvas, s.width - 2 * inset);
    for (size_t i = 0; i < lines.size(); ++i) {
      std::string line = lines[i];
      // Text goes in at the end, so the caret belongs to the last wrapped line.
      if (isFocused() && i + 1 == lines.size()) line += "|";
      canvas.drawText({{s.width / 2, y}, {s.width - 2 * inset, lineHeight}, 0, 1}, line, fontName(),
                      fontSize(), textColor(), TSTextAlignmentLeft);
      y += lineHeight;
    }
    return;
  }
  canvas.drawText(box, shown, fontName(), fontSize(),
                  empty && !isFocused() ? TSUIStyle::secondaryText() : textColor(), alignment());
}
