// TSScreenStack: screens, overlays, frame updates and touch routing.
#include "platform/ui/screen_stack.h"

#include <algorithm>

#include "platform/ui/canvas.h"
#include "platform/ui/view_renderer.h"

namespace {
constexpr double kFadeDuration = 0.35;
}

TSScreenStack::TSScreenStack(TSSize windowSize) : windowSize_(windowSize) {}

TSScreenStack::~TSScreenStack() {
  // Screens are shared and may outlive the stack, so their pointer back to it is cleared.
  for (auto& s : screens_) s->setScreenStack(nullptr);
}

// Hands over the stack and window size before asking for the view, so code that builds the view
// can already use both.
void TSScreenStack::layoutScreen(TSViewController& screen) {
  screen.setScreenStack(this);
  screen.setViewSize(windowSize_);
  auto v = screen.view();
  v->setFrame({0, 0, windowSize_.width, windowSize_.height});
}

void TSScreenStack::setRoot(std::shared_ptr<TSViewController> root) {
  // Replaced screens lose their stack here without a viewWillDisappear call, unlike in present and
  // unwind.
  for (auto& s : screens_) s->setScreenStack(nullptr);
  screens_.clear();
  if (!root) return;
  TSViewController& shown = *root;
  layoutScreen(shown);
  // On the stack before viewWillAppear, so a screen that asks for the top screen there finds
  // itself.
  screens_.push_back(std::move(root));
  shown.viewWillAppear(false);
}

void TSScreenStack::present(std::shared_ptr<TSViewController> screen, bool animated) {
  if (!screen) return;
  // The covered screen is told but stays on the stack, ready for unwind to bring back.
  if (auto top = topScreen()) top->viewWillDisappear(animated);
  TSViewController& shown = *screen;
  layoutScreen(shown);
  screens_.push_back(std::move(screen));
  shown.viewWillAppear(animated);
  auto v = shown.view();
  if (animated) {
    // While the alpha is below 1, draw also paints the screen beneath, which makes this a
    // cross-fade.
    v->setAlpha(0);
    v->animateAlpha(1, TSAnimation(kFadeDuration));
  } else {
    v->setAlpha(1);
  }
}

void TSScreenStack::unwind(const std::function<void(TSViewController&)>& beforeAppear,
                           bool animated) {
  // The root has nothing below it to return to, so it stays.
  if (screens_.size() < 2) return;
  auto leaving = screens_.back();
  leaving->viewWillDisappear(animated);
  screens_.pop_back();
  // Forgets the touch without a touchCancelled call to the view that held it.
  touched_.reset();
  auto below = screens_.back();
  // Runs after the pop but ahead of viewWillAppear, so the caller can change the returning screen
  // before it appears.
  if (beforeAppear) beforeAppear(*below);
  below->viewWillAppear(animated);
  below->view()->setAlpha(1);
  leaving->setScreenStack(nullptr);
  if (animated) {
    // The left screen stays drawn on top while it fades out, and alive as long.
    leaving_ = leaving;
    auto v = leaving->view();
    // Stops a fade-in that may still be running, which would work against the fade-out.
    v->removeAllAnimations();
    // The raw pointer is only compared. If a second unwind has replaced `leaving_` during this
    // fade, the first fade's end must not release the newer screen. Capturing the shared pointer
    // instead would let the view's animation keep its own screen alive.
    v->animateAlpha(0, TSAnimation(kFadeDuration), [this, raw = leaving.get()](bool) {
      if (leaving_.get() == raw) leaving_.reset();
    });
  }
}

std::shared_ptr<TSViewController> TSScreenStack::topScreen() const {
  return screens_.empty() ? nullptr : screens_.back();
}

void TSScreenStack::presentOverlay(std::shared_ptr<TSView> overlay) {
  if (!overlay) return;
  // The touch under way belongs to a view that the overlay is about to cover, so it is cancelled
  // while that view is still recorded.
  touchCancelled();
  overlays_.push_back(std::move(overlay));
}

void TSScreenStack::dismissOverlay(const std::shared_ptr<TSView>& overlay) {
  overlays_.erase(std::remove(overlays_.begin(), overlays_.end(), overlay), overlays_.end());
  if (touched_ && overlay && (touched_ == overlay || touched_->superview() == overlay))
    touched_.reset();
}

void TSScreenStack::update(double dt) {
  // Delayed calls go first, so a screen they present is in the copy below and gets its update in
  // this same frame.
  calls_.advance(dt);
  auto screens = screens_;  // an update may present or unwind
  for (auto& s : screens) s->update(dt);
  for (auto& s : screens) s->view()->stepAnimations(dt);
  // The local pointer keeps the screen alive while its own animation's completion resets
  // `leaving_`.
  if (auto leaving = leaving_) leaving->view()->stepAnimations(dt);
  auto overlays = overlays_;
  for (auto& o : overlays) o->stepAnimations(dt);
}

// How long the frame loop may wait: 0 while something animates, otherwise the shortest wait
// reported. A delayed call due in 0.5 s and a screen reporting 2 give 0.5; infinity means nothing
// is waiting.
double TSScreenStack::secondsUntilChange() const {
  if (leaving_) return 0;
  double seconds = calls_.secondsUntilNextCall();
  for (const auto& s : screens_) {
    if (s->view()->isAnimating()) return 0;
    seconds = std::min(seconds, s->secondsUntilChange());
  }
  for (const auto& o : overlays_)
    if (o->isAnimating()) return 0;
  return seconds;
}

void TSScreenStack::draw(TSCanvas& canvas) const {
  // Only the top screen and a screen fading in over it need drawing.
  size_t first = screens_.empty() ? 0 : screens_.size() - 1;
  while (first > 0 && screens_[first]->view()->alpha() < 1) --first;
  for (size_t i = first; i < screens_.size(); ++i) TSDrawViewTree(*screens_[i]->view(), canvas);
  if (leaving_) TSDrawViewTree(*leaving_->view(), canvas);
  for (auto& o : overlays_) TSDrawViewTree(*o, canvas);
  // Drawn last, so the focus mark lies above screens and overlays.
  if (TSView* layer = topLayer()) focus_.draw(canvas, *layer);
}

TSView* TSScreenStack::topLayer() const {
  if (!overlays_.empty()) return overlays_.back().get();
  auto top = topScreen();
  return top ? top->view().get() : nullptr;
}

bool TSScreenStack::controlPressed(TSControl control) {
  TSView* layer = topLayer();
  if (!layer) return false;
  // With no overlays, a non-null layer came from the top screen, so the dereference holds. The
  // screen has first say and the focus gets what it declines; under an overlay the screen is not
  // asked.
  if (overlays_.empty() && topScreen()->controlPressed(control)) return true;
  return focus_.controlPressed(control, *layer);
}

bool TSScreenStack::goBack() {
  if (!overlays_.empty()) {
    auto top = overlays_.back();  // one already leaving still covers the window
    top->cancel();
    return true;
  }
  // A fade in progress uses up the press, so pressing Back twice quickly leaves one screen, not
  // two.
  if (leaving_) return true;
  auto top = topScreen();
  if (!top) return false;
  // False means that a lone root declined, leaving the press to the caller. With more screens
  // stacked the answer is true even if the top one did nothing.
  return top->goBack() || screens_.size() > 1;
}

std::shared_ptr<TSButton> TSScreenStack::focusedButton() {
  TSView* layer = topLayer();
  return layer ? focus_.focused(*layer) : nullptr;
}

std::shared_ptr<TSView> TSScreenStack::hitTest(TSPoint p) {
  if (!overlays_.empty()) {
    auto hit = overlays_.back()->hitTest(p);
    return hit ? hit : overlays_.back();  // a modal view swallows every touch
  }
  if (leaving_) return nullptr;  // no touches while a screen fades away
  auto top = topScreen();
  return top ? top->view()->hitTest(p) : nullptr;
}

void TSScreenStack::touchBegan(TSPoint p) {
  focus_.clear();  // a finger or the mouse took over from the keys
  // Cancelled before `lastTouch_` changes, so the old view is given its own last point and not the
  // new one.
  if (touched_) touchCancelled();
  lastTouch_ = p;
  touched_ = hitTest(p);
  if (touched_) touched_->touchBegan({p, p});
}

void TSScreenStack::touchMoved(TSPoint p) {
  const TSUITouch t{p, lastTouch_};
  lastTouch_ = p;
  // The local copy keeps the view alive if its handler dismisses the overlay it belongs to, which
  // resets `touched_`.
  if (auto v = touched_) v->touchMoved(t);
}

void TSScreenStack::touchEnded(TSPoint p) {
  const TSUITouch t{p, lastTouch_};
  // Taken out before the handler runs: a button that presents an overlay triggers touchCancelled,
  // which must not find the touch that is just ending.
  auto v = std::move(touched_);
  touched_.reset();
  if (v) v->touchEnded(t);
}

void TSScreenStack::touchCancelled() {
  auto v = std::move(touched_);
  touched_.reset();
  if (v) v->touchCancelled({lastTouch_, lastTouch_});
}

void TSScreenStack::scrollWheel(TSPoint p, float lines) {
  // Goes to the view under the pointer, whichever view holds the touch, and to the top overlay
  // when one is shown and nothing inside it is hit.
  if (auto v = hitTest(p)) v->scrollWheel(lines);
}

void TSScreenStack::textInput(const std::string& text) {
  // Held weakly, so input for a view that has since been destroyed is dropped.
  if (auto v = focused_.lock()) v->insertText(text);
}

void TSScreenStack::keyPressed(int key) {
  if (auto v = focused_.lock()) v->keyPressed(key);
}

void TSScreenStack::tapAt(TSPoint p) {
  touchBegan(p);
  touchEnded(p);
}
