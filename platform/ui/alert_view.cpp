// TSAlertView: layout of the card and its buttons, the pop-in and the fade-out.
#include "platform/ui/alert_view.h"

#include <algorithm>

#include "platform/ui/screen_stack.h"

namespace {
// Lays out a modal card from its texts and buttons, presents it as an overlay and answers it
// through button taps. The texts are stored before the layout runs, since the card's height
// depends on them. Taps, presses by title and cancelling all lead to the same closing step, which
// dismisses the overlay and then runs the chosen handler. The button views and their preferred
// flags are parallel lists and must be filled in the same order.
constexpr float kButtonHeight = 44;
constexpr float kPadding = 20;
}  // namespace

std::shared_ptr<TSAlertView> TSAlertView::show(TSScreenStack& stack, std::string title,
                                               std::string message,
                                               std::vector<TSAlertButton> buttons) {
  // The layout calls weak_from_this, so a shared_ptr must own the alert before build runs; the
  // constructor would be too early.
  std::shared_ptr<TSAlertView> a(new TSAlertView());
  a->title_ = std::move(title);
  a->message_ = std::move(message);
  a->build(stack, std::move(buttons));
  stack.presentOverlay(a);
  return a;
}

void TSAlertView::build(TSScreenStack& stack, std::vector<TSAlertButton> buttons) {
  stack_ = &stack;
  const TSSize win = stack.windowSize();
  const float scale = win.width > 500 ? 1.4f : 1.0f;
  setName("Alert");
  setFrame({0, 0, win.width, win.height});
  setBackgroundColor(TSUIStyle::dimmer());

  // A window 320 wide gives a card of 280; one 768 wide has scale 1.4 and gives 392.
  const float width = std::min(win.width - 40, 280.0f * scale);
  auto titleLabel =
      TSLabel::create({kPadding, kPadding * scale, width - 2 * kPadding, 26 * scale}, title_);
  titleLabel->setFontName(TSUIStyle::mediumFont());
  titleLabel->setFontSize(19 * scale);
  titleLabel->setTextColor(TSUIStyle::text());
  titleLabel->setName("AlertTitle");

  auto messageLabel = TSLabel::create({kPadding, 0, width - 2 * kPadding, 0}, message_);
  messageLabel->setFontSize(15 * scale);
  messageLabel->setMultiline(true);
  messageLabel->setTextColor(TSUIStyle::secondaryText());
  messageLabel->setName("AlertMessage");
  // The label starts with no height; its line count is taken once width, font size and multiline
  // are set. Two lines at scale 1 need 15 * 1.3 * 2 = 39.
  const float messageHeight =
      15 * scale * 1.3f * static_cast<float>(messageLabel->estimatedLineCount());
  messageLabel->setFrame({kPadding, titleLabel->frame().y + titleLabel->size().height + 8 * scale,
                          width - 2 * kPadding, messageHeight});

  // Two buttons sit side by side; one or three stack up.
  const bool sideBySide = buttons.size() == 2;
  const float rowsTop = messageLabel->frame().y + messageHeight + 16 * scale;
  const float bh = kButtonHeight * scale;
  const size_t rows = sideBySide ? 1 : buttons.size();
  // At scale 1 with a one-line message rowsTop is 89.5, so two buttons (one row) give 153.5 and
  // three give 257.5.
  const float height = rowsTop + static_cast<float>(rows) * (bh + 8 * scale) + 12 * scale;

  auto card = TSView::create({(win.width - width) / 2, (win.height - height) / 2, width, height});
  card->setBackgroundColor(TSUIStyle::card());
  card->setCornerRadius(16 * scale);
  card->setName("AlertCard");
  card->addSubview(titleLabel);
  card->addSubview(messageLabel);

  // Buttons use a side margin of 16 rather than 20: on a 280 card inner is 248, and a pair gets
  // 119 each with a gap of 10.
  const float inner = width - 2 * kPadding * 0.8f;
  for (size_t i = 0; i < buttons.size(); ++i) {
    TSViewRect f;
    if (sideBySide) {
      const float w = (inner - 10) / 2;
      f = {kPadding * 0.8f + static_cast<float>(i) * (w + 10), rowsTop, w, bh};
    } else {
      f = {kPadding * 0.8f, rowsTop + static_cast<float>(i) * (bh + 8 * scale), inner, bh};
    }
    auto b = TSButton::create(f);
    // A lone button is filled even when it is not marked preferred.
    const bool filled = buttons[i].preferred || buttons.size() == 1;
    b->setBackgroundColor(filled ? TSUIStyle::accent() : TSUIStyle::field());
    b->setTitleColor(filled ? TSColor::white() : TSUIStyle::accent());
    b->setCornerRadius(bh / 2);
    b->setTitle(buttons[i].title);
    b->setTitleFont(TSUIStyle::mediumFont(), 16 * scale);
    b->setName("AlertButton:" + buttons[i].title);
    auto handler = buttons[i].handler;
    // The alert owns its buttons, so a strong pointer in the tap action would form a cycle and
    // keep the alert alive.
    std::weak_ptr<TSView> weakSelf = weak_from_this();
    b->setTapAction([weakSelf, handler] {
      if (auto self = std::static_pointer_cast<TSAlertView>(weakSelf.lock())) self->close(handler);
    });
    card->addSubview(b);
    buttonViews_.push_back(b);
    preferred_.push_back(buttons[i].preferred);
  }
  addSubview(card);

  // Pop in: the dimmer fades, the card rises a little on a spring.
  setAlpha(0);
  animateAlpha(1, TSAnimation(0.2));
  // The resting place is read before the card is moved down, as the spring must end there.
  const TSPoint home = card->center();
  card->setCenter({home.x, home.y + 30 * scale});
  card->animateCenter(home, TSSpringAnimation(0.45, 0, 0.72f, 0.5f));
}

// Only the first call acts, so a second tap cannot run another handler. `self` keeps the alert,
// and with it the button holding the handler, alive through the dismissal and the handler itself.
void TSAlertView::close(const std::function<void()>& then) {
  if (closing_ || !stack_) return;
  closing_ = true;
  auto self = std::static_pointer_cast<TSAlertView>(shared_from_this());
  TSScreenStack* stack = stack_;
  stack->dismissOverlay(self);
  if (then) then();
}

// With duplicate titles the first button is pressed. True means a button was found, even if the
// alert was already closing.
bool TSAlertView::pressButton(const std::string& title) {
  for (auto& b : buttonViews_) {
    if (b->title() == title) {
      b->sendTap();
      return true;
    }
  }
  return false;
}

bool TSAlertView::cancel() {
  if (buttonViews_.empty()) return false;
  // The first button stays the choice when it is alone or when all are preferred; with a preferred
  // "OK" before a plain "Cancel", the loop picks "Cancel".
  auto way = buttonViews_.front();
  for (size_t i = 0; i < buttonViews_.size() && buttonViews_.size() > 1; ++i) {
    if (!preferred_[i]) {
      way = buttonViews_[i];
      break;
    }
  }
  way->sendTap();
  return true;
}
