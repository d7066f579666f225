// TSSheetView: a modal card that slides up from the bottom edge over a dimmed window, with a
// title bar holding a cancel button and an action button; the content goes into `contentView`.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/button.h"

class TSScreenStack;

/// A bottom sheet.
class TSSheetView : public TSView {
 public:
  /// A sheet of the given content height; either button title may be empty for no button.
  static std::shared_ptr<TSSheetView> create(TSScreenStack& stack, const std::string& title,
                                             float contentHeight, const std::string& cancelTitle,
                                             const std::string& actionTitle);

  /// Where the sheet's content goes, in the card's coordinates below the title bar.
  const std::shared_ptr<TSView>& contentView() const { return content_; }
  /// The card itself.
  const std::shared_ptr<TSView>& card() const { return card_; }
  const std::shared_ptr<TSButton>& cancelButton() const { return cancel_; }
  const std::shared_ptr<TSButton>& actionButton() const { return action_; }
  /// What the two buttons do (each should end in `dismiss`).
  void setCancelAction(std::function<void()> a);
  void setAction(std::function<void()> a);

  /// Escape: the cancel button, else the only button there is ("Done").
  bool cancel() override;

  /// Slides the sheet in and puts it on the stack.
  void present();
  /// Slides the sheet out and takes it off the stack.
  void dismiss();
  /// Whether the sheet is on the stack and not leaving.
  bool isPresented() const { return presented_ && !leaving_; }
  /// Scale of the sheet's lengths: 1 on phones, larger on tablets.
  float unit() const { return unit_; }

 protected:
  TSSheetView() = default;

 private:
  TSScreenStack* stack_ = nullptr;
  std::shared_ptr<TSView> card_, content_;
  std::shared_ptr<TSButton> cancel_, action_;
  float unit_ = 1;
  bool presented_ = false;
  bool leaving_ = false;
};
