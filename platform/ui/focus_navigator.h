// Moving a visible focus between the buttons of whatever is on top (a screen, or an alert or
// sheet over it) with the arrow keys or a gamepad's pad, and pressing the focused one.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/controls.h"

class TSCanvas;

/// The focus of one screen stack.
class TSFocusNavigator {
 public:
  /// Acts on a control for the buttons under `layer`; false when the control means nothing here
  /// (Back, Pause), so the caller may give it another meaning.
  bool controlPressed(TSControl control, TSView& layer);
  /// The focused button while it still shows in `layer`, else null.
  std::shared_ptr<TSButton> focused(TSView& layer) const;
  /// Draws the focus ring around the focused button.
  void draw(TSCanvas& canvas, TSView& layer) const;
  /// Forgets the focus (a mouse or finger took over).
  void clear() { focused_.reset(); }

 private:
  std::weak_ptr<TSButton> focused_;
};

/// The buttons a player can press in a view tree: shown, enabled, taking touches and on the
/// screen (inside the root's frame), in tree order.
std::vector<std::shared_ptr<TSButton>> TSFocusableButtons(TSView& root);
/// The centre of a view in window points.
TSPoint TSWindowCenter(const TSView& view);
