// Spatial focus: an arrow goes to the nearest button lying that way, preferring buttons in line
// with the focused one over buttons that are merely close.
#include "platform/ui/focus_navigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ui/canvas.h"

namespace {

constexpr const char* kFocusRingImage = "FocusRing";
// The ring stands a little outside the button.
constexpr float kRingScale = 1.3f;
// Buttons this close to square are round or nearly, and take the ring.
constexpr float kRoundSlack = 0.2f;
constexpr float kOutlineGap = 2;
constexpr float kOutlineWidth = 3;
constexpr TSColor kOutlineColor{0.01f, 0.55f, 0.95f, 1};

void collect(const std::shared_ptr<TSView>& view, TSViewRect window,
             std::vector<std::shared_ptr<TSButton>>& out) {
  // Returning here drops the whole subtree, so a button inside a hidden or touch-disabled parent
  // is not listed, whatever its own state.
  if (view->isHidden() || view->alpha() <= 0.01f || !view->isUserInteractionEnabled()) return;
  if (auto button = std::dynamic_pointer_cast<TSButton>(view)) {
    const TSPoint c = TSWindowCenter(*button);
    // The centre decides: a button partly scrolled out still counts while its centre is inside the
    // window, edges included.
    const bool onScreen = c.x >= window.x && c.x <= window.x + window.width && c.y >= window.y &&
                          c.y <= window.y + window.height;
    if (button->isEnabled() && onScreen) out.push_back(button);
  }
  // A view comes before its subviews and siblings keep their order; controlPressed() relies on
  // this for its starting button and for ties.
  for (const auto& sub : view->subviews()) collect(sub, window, out);
}

bool contains(const std::vector<std::shared_ptr<TSButton>>& all, const TSButton* button) {
  for (const auto& b : all)
    if (b.get() == button) return true;
  return false;
}

}  // namespace

std::vector<std::shared_ptr<TSButton>> TSFocusableButtons(TSView& root) {
  std::vector<std::shared_ptr<TSButton>> out;
  // The root must already be owned by a shared_ptr, or shared_from_this() has nothing to share.
  collect(root.shared_from_this(), root.frame(), out);
  return out;
}

TSPoint TSWindowCenter(const TSView& view) {
  TSPoint p = view.center();
  // A centre is in its parent's coordinates, so each ancestor's corner is added: 50,20 in a parent
  // at 10,100 gives 60,120.
  for (auto parent = view.superview(); parent; parent = parent->superview()) {
    const TSViewRect f = parent->frame();
    p.x += f.x;
    p.y += f.y;
  }
  return p;
}

std::shared_ptr<TSButton> TSFocusNavigator::focused(TSView& layer) const {
  auto button = focused_.lock();
  if (!button || !contains(TSFocusableButtons(layer), button.get())) return nullptr;
  return button;
}

bool TSFocusNavigator::controlPressed(TSControl control, TSView& layer) {
  const auto buttons = TSFocusableButtons(layer);
  auto current = focused(layer);
  switch (control) {
    case TSControlConfirm:
    case TSControlDrop:
      // Without a focus the first press only places it, and the next one taps. With no buttons at
      // all the press is not taken, unlike an arrow, which is.
      if (!current) {
        if (!buttons.empty()) focused_ = buttons.front();
        return !buttons.empty();
      }
      current->sendTap();
      return true;
    case TSControlPause:
    case TSControlBack:
      return false;
    default:
      break;
  }
  if (buttons.empty()) return true;
  if (!current) {
    // The first arrow only shows where the focus is.
    focused_ = buttons.front();
    return true;
  }
  const float dx = control == TSControlLeft ? -1.0f : control == TSControlRight ? 1.0f : 0.0f;
  const float dy = control == TSControlUp ? -1.0f : control == TSControlDown ? 1.0f : 0.0f;
  const TSPoint from = TSWindowCenter(*current);
  std::shared_ptr<TSButton> best;
  float bestScore = std::numeric_limits<float>::max();
  for (const auto& b : buttons) {
    if (b == current) continue;
    const TSPoint to = TSWindowCenter(*b);
    // For Right, a button 100 across and 30 down has along 100, across 30 and a score of 160, so
    // it loses to one 150 straight ahead, which scores 150.
    const float along = (to.x - from.x) * dx + (to.y - from.y) * dy;
    const float across = std::abs((to.x - from.x) * dy - (to.y - from.y) * dx);
    // Buttons behind, or level to within a point, do not lie in the arrow's direction.
    if (along <= 1) continue;
    const float score = along + 2 * across;
    // Of buttons stacked on one spot the one drawn last, on top, wins.
    if (score <= bestScore) {
      bestScore = score;
      best = b;
    }
  }
  if (best) focused_ = best;
  return true;
}

void TSFocusNavigator::draw(TSCanvas& canvas, TSView& layer) const {
  auto button = focused(layer);
  if (!button) return;
  const TSSize s = button->size();
  const TSPoint c = TSWindowCenter(*button);
  if (std::abs(s.width - s.height) <= kRoundSlack * std::max(s.width, s.height)) {
    const float edge = std::max(s.width, s.height) * kRingScale;
    canvas.drawImage({c, {edge, edge}, 0, 1}, kFocusRingImage, TSColor::white());
    return;
  }
  // A wide or tall button gets an outline of its own shape, just outside it and kept in the
  // window.
  const TSSize window = layer.size();
  const float left = std::max(0.0f, c.x - s.width / 2 - kOutlineGap);
  const float right = std::min(window.width, c.x + s.width / 2 + kOutlineGap);
  const float top = std::max(0.0f, c.y - s.height / 2 - kOutlineGap);
  const float bottom = std::min(window.height, c.y + s.height / 2 + kOutlineGap);
  const float w = right - left, h = bottom - top, t = kOutlineWidth;
  const auto bar = [&canvas](float x, float y, float bw, float bh) {
    canvas.fillRect({{x + bw / 2, y + bh / 2}, {bw, bh}, 0, 1}, kOutlineColor, 0);
  };
  bar(left, top, w, t);
  bar(left, bottom - t, w, t);
  bar(left, top + t, t, h - 2 * t);
  bar(right - t, top + t, t, h - 2 * t);
}
