// Show, hide and the label colour fade, built on the engine's custom action.
#include "presentation/more_actions.h"

#include <optional>

#include "engine/action.h"
#include "engine/label_node.h"

std::shared_ptr<TSAction> MoreActions::show() {
  return TSAction::customActionWithDuration(0, [](TSNode& node, double) { node.setHidden(false); });
}

std::shared_ptr<TSAction> MoreActions::hide() {
  return TSAction::customActionWithDuration(0, [](TSNode& node, double) { node.setHidden(true); });
}

std::shared_ptr<TSAction> MoreActions::colorizeLabelWithColor(TSColor color, double duration) {
  // Shared by every run of this one action object: the first run's start colour is kept.
  auto start = std::make_shared<std::optional<TSColor>>();
  return TSAction::customActionWithDuration(
      duration, [start, color, duration](TSNode& node, double elapsed) {
        auto* label = dynamic_cast<TSLabelNode*>(&node);
        if (!label) return;
        if (!*start) *start = label->fontColor();
        const TSColor& s = **start;
        float f = duration > 0 ? static_cast<float>(elapsed / duration) : 1.0f;
        label->setFontColor({s.red + f * (color.red - s.red), s.green + f * (color.green - s.green),
                             s.blue + f * (color.blue - s.blue),
                             s.alpha + f * (color.alpha - s.alpha)});
      });
}
