// TSTextField: an editable text box; a tap gives it the keyboard, typed text goes in at the
// end, backspace removes the last character (a whole UTF-8 sequence), escape gives up the
// keyboard.
#pragma once

#include <functional>

#include "platform/ui/label.h"

class TSScreenStack;

/// An editable text box on a rounded field.
class TSTextField : public TSLabel {
 public:
  static std::shared_ptr<TSTextField> create(TSViewRect frame, TSScreenStack& stack);

  /// Grey text shown while the field is empty.
  void setPlaceholder(std::string p) { placeholder_ = std::move(p); }
  const std::string& placeholder() const { return placeholder_; }
  /// Longest text in bytes that typing may make.
  void setMaxLength(size_t n) { maxLength_ = n; }
  /// Runs when the player presses return.
  void setReturnAction(std::function<void()> a) { onReturn_ = std::move(a); }
  /// Runs after typing or backspace changed the text; `cut` when typing met the length limit
  /// and the rest of what was typed was left out.
  void setChangeAction(std::function<void(bool cut)> a) { onChange_ = std::move(a); }
  /// Gives the field the keyboard.
  void focus();
  bool isFocused() const;

  void insertText(const std::string& text) override;
  void keyPressed(int key) override;
  void touchBegan(const TSUITouch& t) override;
  void drawContent(TSCanvas& canvas) const override;

 protected:
  TSTextField() = default;

 private:
  TSScreenStack* stack_ = nullptr;
  std::string placeholder_;
  size_t maxLength_ = 280;
  std::function<void()> onReturn_;
  std::function<void(bool)> onChange_;
};
