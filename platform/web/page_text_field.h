// The page's own text box over the game's text field. A phone opens its on-screen keyboard only
// for a real text box of the page, so while a field of the game has the keyboard an HTML input
// lies over it; what is typed there reaches the game as SDL's text and key events, and the
// game's text (with its own length and character rules) is written back into the box.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/view_geometry.h"

class TSScreenStack;
class TSTextField;

/// The page's box, following the focused field of one screen stack.
class TSPageTextField {
 public:
  explicit TSPageTextField(std::weak_ptr<TSScreenStack> stack) : stack_(std::move(stack)) {}

  /// After every frame: shows, moves, refills or takes away the page's box.
  void afterFrame();

 private:
  struct Shown {
    TSViewRect frame;
    std::string text;
    bool operator==(const Shown&) const = default;
  };

  std::weak_ptr<TSScreenStack> stack_;
  std::optional<Shown> shown_;
};

/// The focused text field of the stack while it shows on the layer on top, else null.
std::shared_ptr<TSTextField> TSShownTextField(const TSScreenStack& stack);
