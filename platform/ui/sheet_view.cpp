// TSSheetView: layout and the slide in and out.
#include "platform/ui/sheet_view.h"

#include <algorithm>

#include "platform/ui/alert_view.h"
#include "platform/ui/screen_stack.h"

namespace {

// Builds a modal bottom sheet and runs its life on the screen stack. The sheet view itself is the
// dimmer over the whole window, and a card inside it holds the title bar, up to two buttons and
// the content view. After create, the owner fills the content and sets the button actions, then
// calls present, which adds the overlay and starts the slide. The call to dismiss reverses the
// slide and takes the overlay off when the fade ends.
std::shared_ptr<TSButton> barButton(const std::string& title, TSViewRect frame, bool bold,
                                    float unit) {
  auto b = TSButton::create(frame);
  b->setTitle(title);
  b->setTitleColor(TSUIStyle::accent());
  b->setTitleFont(TSUIStyle::mediumFont(), (bold ? 17 : 16) * unit);
  b->setName("SheetButton:" + title);
  return b;
}

}  // namespace

std::shared_ptr<TSSheetView> TSSheetView::create(TSScreenStack& stack, const std::string& title,
                                                 float contentHeight,
                                                 const std::string& cancelTitle,
                                                 const std::string& actionTitle) {
  std::shared_ptr<TSSheetView> s(new TSSheetView());
  // The stack is held as a plain pointer, so it must outlive the sheet.
  s->stack_ = &stack;
  const TSSize win = stack.windowSize();
  s->unit_ = win.width > 500 ? 1.6f : 1.0f;
  const float u = s->unit_;
  s->setFrame({0, 0, win.width, win.height});
  s->setBackgroundColor(TSUIStyle::dimmer());
  s->setName("Sheet:" + title);

  const float width = std::min(win.width, 560.0f);
  const float bar = 52 * u;
  // The card takes the title bar, the content and 24 units of margin, but leaves at least 40 units
  // of window above it. With unit 1 and content 300 that is 52 + 300 + 24 = 376, cut to 360 in a
  // window 400 high.
  const float height = std::min(win.height - 40 * u, bar + contentHeight * u + 24 * u);
  // The card is 20 units taller than its visible part, which pushes the bottom corners, rounded by
  // 18, below the window's edge. The content view is sized from the visible height instead.
  s->card_ = TSView::create({(win.width - width) / 2, win.height - height, width, height + 20 * u});
  s->card_->setBackgroundColor(TSUIStyle::card());
  s->card_->setCornerRadius(18 * u);
  s->card_->setName("SheetCard");

  auto grip = TSView::create({width / 2 - 18 * u, 6 * u, 36 * u, 5 * u});
  grip->setBackgroundColor({0.8f, 0.8f, 0.82f, 1});
  grip->setCornerRadius(2.5f * u);
  s->card_->addSubview(grip);

  auto titleLabel = TSLabel::create({width * 0.25f, 12 * u, width * 0.5f, bar - 12 * u}, title);
  titleLabel->setFontName(TSUIStyle::mediumFont());
  titleLabel->setFontSize(17 * u);
  titleLabel->setTextColor(TSUIStyle::text());
  titleLabel->setName("SheetTitle");
  s->card_->addSubview(titleLabel);

  auto line = TSView::create({0, bar, width, 1});
  line->setBackgroundColor({0.88f, 0.88f, 0.9f, 1});
  s->card_->addSubview(line);

  if (!cancelTitle.empty()) {
    s->cancel_ = barButton(cancelTitle, {8 * u, 12 * u, 90 * u, bar - 12 * u}, false, u);
    s->card_->addSubview(s->cancel_);
  }
  if (!actionTitle.empty()) {
    s->action_ = barButton(actionTitle, {width - 98 * u, 12 * u, 90 * u, bar - 12 * u}, true, u);
    s->card_->addSubview(s->action_);
  }
  s->content_ = TSView::create({0, bar + 1, width, height - bar - 1});
  s->content_->setName("SheetContent");
  s->card_->addSubview(s->content_);
  s->addSubview(s->card_);
  return s;
}

// Without a cancel button the action is dropped, as there is nothing to run it.
void TSSheetView::setCancelAction(std::function<void()> a) {
  if (cancel_) cancel_->setTapAction(std::move(a));
}

void TSSheetView::setAction(std::function<void()> a) {
  if (action_) action_->setTapAction(std::move(a));
}

// presented_ is never set back, so a sheet can be shown once; a second call does nothing, even
// after dismiss.
void TSSheetView::present() {
  if (presented_ || !stack_) return;
  presented_ = true;
  stack_->presentOverlay(std::static_pointer_cast<TSView>(shared_from_this()));
  // Alpha must be 0 before animateAlpha, which starts from the current value.
  setAlpha(0);
  animateAlpha(1, TSAnimation(0.25));
  // The resting place is read before the card is moved down by its own height, since it is the
  // target of the slide.
  const TSPoint home = card_->center();
  card_->setCenter({home.x, home.y + card_->size().height});
  card_->animateCenter(home, TSAnimation(0.35, 0, TSViewAnimationCurveEaseOut));
}

bool TSSheetView::cancel() {
  if (!isPresented()) return false;
  // Escape goes through the button's own tap, so it runs the same action as a press. A sheet with
  // neither button reports false and stays.
  const auto& way = cancel_ ? cancel_ : action_;
  if (!way) return false;
  way->sendTap();
  return true;
}

// Does nothing before present or while the sheet is already leaving, so a double tap does not
// restart the slide.
void TSSheetView::dismiss() {
  if (!presented_ || leaving_ || !stack_) return;
  leaving_ = true;
  // Touches are refused from here on, so the buttons cannot fire again during the 0.3 seconds of
  // fading.
  setUserInteractionEnabled(false);
  // Typed text would otherwise still reach a field on the leaving sheet. The focus is cleared
  // whichever view holds it.
  if (stack_->focusedTextTarget()) stack_->setFocusedTextTarget({});
  std::weak_ptr<TSView> self = weak_from_this();
  TSScreenStack* stack = stack_;
  card_->animateCenter({card_->center().x, card_->center().y + card_->size().height},
                       TSAnimation(0.3, 0, TSViewAnimationCurveEaseIn));
  // The callback holds the sheet weakly, as a strong reference stored in the sheet's own animation
  // would keep it alive. It ignores the finished flag, so an interrupted fade also takes the
  // overlay off.
  animateAlpha(0, TSAnimation(0.3), [stack, self](bool) {
    if (auto v = self.lock()) stack->dismissOverlay(v);
  });
}
