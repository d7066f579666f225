// Extra actions the drawing code shares: instant show and hide, and a label colour fade.
#pragma once

#include <memory>

#include "engine/color.h"

class TSAction;

/// Factories of actions the scene graph lacks; each call returns a new action.
struct MoreActions {
  /// Instant: clears the node's hidden flag.
  static std::shared_ptr<TSAction> show();
  /// Instant: sets the node's hidden flag.
  static std::shared_ptr<TSAction> hide();
  /// Over the duration, fades a label's font colour linearly to the target. The start colour is
  /// the label's colour when this action object first steps, kept for every later run of it.
  /// Nodes that are not labels are left alone.
  static std::shared_ptr<TSAction> colorizeLabelWithColor(TSColor color, double duration);
};
