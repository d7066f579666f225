// The view toolkit: animation timing and completion, buttons, hit testing and drawing
// placement, the screen stack with overlays, alerts, delayed calls and text fields.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/alert_view.h"
#include "platform/ui/button.h"
#include "platform/ui/screen_stack.h"
#include "platform/ui/text_field.h"
#include "platform/ui/view_renderer.h"
#include "tests/app/recording_canvas.h"

namespace {

// Plays the view's animations forward in whole frames of `dt`, so the time that passes is rounded
// up: 0.09 s takes six frames of 1/60 s, which is 0.1 s, and 0.01 s takes one full frame.
void step(TSView& v, double seconds, double dt = 1.0 / 60) {
  // The 1e-9 absorbs rounding in the summed `t`; without it a sum that lands just under `seconds`
  // would add a frame.
  for (double t = 0; t < seconds - 1e-9; t += dt) v.stepAnimations(dt);
}

}  // namespace

TEST(ViewCurves, EndpointsAndShapes) {
  for (auto c : {TSViewAnimationCurveLinear, TSViewAnimationCurveEaseIn,
                 TSViewAnimationCurveEaseOut, TSViewAnimationCurveEaseInOut}) {
    // The ends are compared exactly, so a curve that is computed approximately in between must
    // still give 0 and 1 there.
    EXPECT_DOUBLE_EQ(TSViewCurveProgress(c, 0), 0);
    EXPECT_DOUBLE_EQ(TSViewCurveProgress(c, 1), 1);
    double last = 0;
    for (double t = 0.05; t < 1; t += 0.05) {  // never goes back
      const double p = TSViewCurveProgress(c, t);
      EXPECT_GE(p, last);
      last = p;
    }
  }
  // Ease-out covers most of the way early; ease-in is slow to start; ease-in-out is symmetric.
  EXPECT_GT(TSViewCurveProgress(TSViewAnimationCurveEaseOut, 0.3), 0.4);
  EXPECT_LT(TSViewCurveProgress(TSViewAnimationCurveEaseIn, 0.3), 0.15);
  EXPECT_NEAR(TSViewCurveProgress(TSViewAnimationCurveEaseInOut, 0.5), 0.5, 1e-4);
}

TEST(ViewCurves, SpringOvershootsWhenUnderdampedAndEndsOnTarget) {
  double peak = 0;
  for (double t = 0; t <= 1; t += 0.01)
    peak = std::max(peak, TSViewSpringProgress(0.7f, 0.7f, 0.7, t));
  EXPECT_GT(peak, 1.0);
  EXPECT_LT(peak, 1.2);
  EXPECT_DOUBLE_EQ(TSViewSpringProgress(0.7f, 0.7f, 0.7, 1), 1);
  // With 1 and 0 as the first two arguments the progress may approach the target but not pass it;
  // 1e-9 allows for rounding.
  double critical = 0;
  for (double t = 0; t <= 1; t += 0.01)
    critical = std::max(critical, TSViewSpringProgress(1, 0, 0.7, t));
  EXPECT_LE(critical, 1.0 + 1e-9);
}

TEST(ViewAnimation, DelayDurationAndCompletion) {
  auto v = TSView::create({0, 0, 10, 10});
  v->setCenter({0, 100});
  int calls = 0;
  bool finished = false;
  v->animateCenter({0, 0}, TSAnimation(0.8, 0.1, TSViewAnimationCurveEaseOut), [&](bool f) {
    ++calls;
    finished = f;
  });
  // Six frames make 0.1 s, just the length of the delay, so the move has used none of its own
  // time.
  step(*v, 0.09);
  EXPECT_FLOAT_EQ(v->center().y, 100);  // still waiting for the delay
  // 25 more frames bring the total to about 0.517 s, or 0.417 s into the 0.8 s move. A y below 30
  // means over 70% of the way is done, which a linear move would not reach.
  step(*v, 0.41);
  EXPECT_GT(v->center().y, 0);
  EXPECT_LT(v->center().y, 30);  // ease-out: well past halfway at half time
  EXPECT_EQ(calls, 0);
  // The total is now about 1.017 s, past the end at 0.1 + 0.8 = 0.9 s, so the centre must be
  // exactly on target and the completion must have run once.
  step(*v, 0.5);
  EXPECT_EQ(v->center(), TSPoint(0, 0));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(finished);
  EXPECT_FALSE(v->hasAnimations());
}

TEST(ViewAnimation, InterruptedAnimationReportsUnfinished) {
  auto v = TSView::create({0, 0, 10, 10});
  std::vector<bool> results;
  v->animateAlpha(0, TSAnimation(1.0), [&](bool f) { results.push_back(f); });
  step(*v, 0.5);
  const float halfway = v->alpha();
  // A new animation of the same property ends the old one inside this call: its completion has
  // already reported false by the next line, with no step in between.
  v->animateAlpha(1, TSAnimation(0.2), [&](bool f) { results.push_back(f); });
  ASSERT_EQ(results, std::vector<bool>{false});
  v->animateRotationBy(3.14159f, TSAnimation(0.2));  // another property runs alongside
  step(*v, 0.01);
  EXPECT_GT(v->alpha(), halfway - 0.01f);  // continues from where it was, not from 1
  step(*v, 0.3);
  // One false and one true: the rotation started meanwhile did not interrupt the second fade.
  EXPECT_EQ(results, (std::vector<bool>{false, true}));
  EXPECT_FLOAT_EQ(v->alpha(), 1);
  EXPECT_NEAR(v->rotation(), 3.14159f, 1e-5);

  v->animateCenter({50, 50}, TSAnimation(1.0), [&](bool f) { results.push_back(f); });
  // The completion gets its false within this call too. No frame was stepped, so the centre is
  // still that of the 10 by 10 frame, (5, 5).
  v->removeAllAnimations();
  EXPECT_EQ(results.back(), false);
  EXPECT_EQ(v->center(), TSPoint(5, 5));  // stopped where it was
}

TEST(Button, StateImagesFallBackLikeThePlatform) {
  auto b = TSButton::create({0, 0, 40, 40});
  b->setImage("Sound", TSControlStateNormal);
  EXPECT_EQ(b->currentImage(), "Sound");
  b->setSelected(true);
  EXPECT_EQ(b->currentImage(), "Sound");  // no selected image yet
  b->setImage("SoundOff", TSControlStateSelected);
  EXPECT_EQ(b->currentImage(), "SoundOff");
  // A held touch adds the highlighted state to the selected one, a combination that has no image
  // of its own until the next `setImage`.
  b->touchBegan({{20, 20}, {20, 20}});
  EXPECT_EQ(b->currentImage(), "SoundOff");  // both states fall back to selected
  b->setImage("SoundOffHighlight", TSControlStateHighlightedSelected);
  EXPECT_EQ(b->currentImage(), "SoundOffHighlight");
}

// A title is drawn at its size while it fits the plate, and smaller, to fit, once it does not.
TEST(Button, ATitleTooLongForItsPlateIsDrawnSmallerToFit) {
  const struct {
    std::string title;
    bool fits;
  } cases[] = {{"BACK", true},
               {std::string(31, 'W'), true},
               {std::string(32, 'W'), false},
               {std::string(200, 'W'), false}};
  for (const auto& c : cases) {
    auto b = TSButton::create({0, 0, 280, 50});  // 8 points kept clear at either end
    b->setTitle(c.title);
    b->setTitleFont("HelveticaNeue", 17);
    TSRecordingCanvas canvas;
    TSDrawViewTree(*b, canvas);
    const TSDrawnItem* text = canvas.find(TSDrawnItem::Text, c.title);
    ASSERT_TRUE(text);
    if (c.fits) {
      EXPECT_FLOAT_EQ(text->fontSize, 17) << c.title.size();
    } else {
      EXPECT_LT(text->fontSize, 17) << c.title.size();
      EXPECT_NEAR(canvas.textWidth(c.title, "", text->fontSize), 264, 0.01) << c.title.size();
    }
  }
}

TEST(Button, TapsOnlyWhenReleasedOverTheEnabledButton) {
  auto root = TSView::create({0, 0, 320, 568});
  auto b = TSButton::create({100, 100, 60, 60});
  root->addSubview(b);
  int downs = 0, taps = 0;
  b->setTouchDownAction([&] { ++downs; });
  b->setTapAction([&] { ++taps; });
  struct Case {
    bool enabled;
    TSPoint release;
    int downs, taps;
  } cases[] = {
      {true, {130, 130}, 1, 1},   // a plain tap
      {true, {300, 500}, 1, 0},   // dragged far off: no tap
      {false, {130, 130}, 0, 0},  // disabled: nothing
  };
  for (const auto& c : cases) {
    // The rows share one button and its counters, so the counts start again for each.
    downs = taps = 0;
    b->setEnabled(c.enabled);
    auto hit = root->hitTest({160, 284});
    ASSERT_EQ(hit, root);
    hit = root->hitTest({130, 130});
    // This holds for the disabled row as well: a disabled button still takes the hit and does not
    // let it through to the view behind.
    ASSERT_EQ(hit, b);
    hit->touchBegan({{130, 130}, {130, 130}});
    hit->touchMoved({c.release, {130, 130}});
    hit->touchEnded({c.release, c.release});
    EXPECT_EQ(downs, c.downs);
    EXPECT_EQ(taps, c.taps);
    // The highlight must be gone after every release, also one far off the button that made no
    // tap.
    EXPECT_FALSE(b->isHighlighted());
  }
}

TEST(ViewTree, HiddenAndTransparentViewsTakeNoTouchesAndRotationIsUndone) {
  auto root = TSView::create({0, 0, 320, 568});
  auto panel = TSView::create({0, 0, 200, 100});
  auto inner = TSView::create({180, 0, 20, 20});  // top-right corner of the panel
  panel->addSubview(inner);
  root->addSubview(panel);
  EXPECT_EQ(root->hitTest({190, 10}), inner);
  panel->setHidden(true);
  // Hiding the panel takes its whole subtree out of hit testing, so the touch falls through to the
  // root although `inner` itself is visible.
  EXPECT_EQ(root->hitTest({190, 10}), root);
  panel->setHidden(false);
  panel->setAlpha(0);
  EXPECT_EQ(root->hitTest({190, 10}), root);
  panel->setAlpha(1);
  // Half a turn about the panel's centre (100, 50) puts its top-right corner at bottom-left.
  panel->setRotation(static_cast<float>(M_PI));
  // The centre of `inner`, (190, 10), lies (90, -40) from the panel's centre; half a turn makes
  // that (-90, 40), which is (10, 90) in the root.
  EXPECT_EQ(root->hitTest({10, 90}), inner);

  TSRecordingCanvas canvas;
  inner->setBackgroundColor(TSColor::white());
  panel->setAlpha(0.5f);
  TSDrawViewTree(*root, canvas);
  // Only `inner` was given a background colour; the root and the panel add no items of their own.
  ASSERT_EQ(canvas.items.size(), 1u);
  EXPECT_NEAR(canvas.items[0].placement.center.x, 10, 1e-3);
  EXPECT_NEAR(canvas.items[0].placement.center.y, 90, 1e-3);
  // The 0.5 comes from the panel: a parent's alpha carries down to what its subviews draw.
  EXPECT_FLOAT_EQ(canvas.items[0].placement.alpha, 0.5f);
}

// A small control's touch box: reached through a parent that does not hold the point, given
// way to a view the point really lies in, and cut by a view that clips.
TEST(ViewTree, SmallControlsTakeTouchesOverTheirTouchBox) {
  auto root = TSView::create({0, 0, 320, 568});
  auto above = TSButton::create({0, 80, 100, 16});  // right above the row, no grown box
  auto row = TSView::create({0, 100, 200, 28});
  auto left = TSButton::create({2, 2, 96, 24});  // middle at y 114 in the window
  auto right = TSButton::create({102, 2, 96, 24});
  for (auto& b : {left, right}) {
    b->setMinimumTouchSize({0, 40});
    row->addSubview(b);
  }
  root->addSubview(above);
  root->addSubview(row);
  const struct {
    TSPoint at;
    std::shared_ptr<TSView> takes;
  } cases[] = {
      {{150, 95}, right},  // above the row, inside the right button's box (94 to 134)
      {{150, 133.5f}, right}, {{150, 93}, root},  // past the box
      {{50, 95}, above},  // the button really there comes before the box reaching it
      {{50, 97}, left},       {{199, 114}, row},  // between the buttons' boxes: the row itself
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
    EXPECT_EQ(root->hitTest(c.at), c.takes);
  }
  right->setHidden(true);
  EXPECT_EQ(root->hitTest({150, 133.5f}), root);
  right->setHidden(false);
  auto clip = TSView::create({0, 96, 320, 40});  // the right button's box cut above y 96
  clip->setClipsToBounds(true);
  row->setFrame({0, 4, 200, 28});
  clip->addSubview(row);
  root->addSubview(clip);
  EXPECT_EQ(root->hitTest({150, 97}), right);
  EXPECT_EQ(root->hitTest({150, 95}), root);
}

TEST(DelayedCalls, RunInDueOrderThenSchedulingOrder) {
  TSDelayedCalls calls;
  std::string order;
  calls.performAfterDelay(0.5, [&] { order += "b"; });
  calls.performAfterDelay(0.2, [&] { order += "a"; });
  calls.performAfterDelay(0.5, [&] { order += "c"; });
  calls.performAfterDelay(0.0, [&] {
    order += "0";
    calls.performAfterDelay(0, [&] { order += "n"; });  // waits for the next advance
  });
  calls.advance(0.01);
  EXPECT_EQ(order, "0");
  // "n" was scheduled during the first advance with no delay, so it is due before "a" at 0.2 s.
  // "b" and "c" share 0.5 s and keep the order they were scheduled in.
  calls.advance(1.0);
  EXPECT_EQ(order, "0nabc");
  EXPECT_EQ(calls.pendingCount(), 0u);
}

// Counts the calls the stack makes to a screen, so the tests can tell which screen was shown, left
// or touched.
class TestScreen : public TSViewController {
 public:
  int appeared = 0, disappeared = 0, touches = 0;
  void viewWillAppear(bool) override { ++appeared; }
  void viewWillDisappear(bool) override { ++disappeared; }
  void touchBegan(const TSUITouch&) override { ++touches; }
};

TEST(ScreenStack, PresentUnwindAndModalOverlays) {
  TSScreenStack stack({320, 568});
  auto menu = std::make_shared<TestScreen>();
  auto game = std::make_shared<TestScreen>();
  stack.setRoot(menu);
  stack.present(game);
  EXPECT_EQ(stack.topScreen(), game);
  // Half a second outlasts the fade; until it is over, taps do not reach the new screen, as the
  // end of this test shows for the way back.
  stack.update(0.5);  // the cross-fade
  EXPECT_EQ(menu->disappeared, 1);
  stack.tapAt({100, 100});
  EXPECT_EQ(game->touches, 1);

  bool pressed = false;
  auto alert =
      TSAlertView::show(stack, "Challenge", "You need friends", {{"OK", [&] { pressed = true; }}});
  stack.tapAt({5, 5});  // outside the card: swallowed by the alert
  EXPECT_EQ(game->touches, 1);
  ASSERT_EQ(stack.overlays().size(), 1u);
  stack.update(0.5);
  auto ok = alert->viewWithName("AlertButton:OK");
  ASSERT_TRUE(ok);
  const TSViewRect f = ok->frame();
  const TSViewRect cardFrame = alert->viewWithName("AlertCard")->frame();
  // The button's frame is relative to the card, so the card's origin is added to reach the
  // button's middle in the stack's coordinates.
  stack.tapAt({cardFrame.x + f.x + f.width / 2, cardFrame.y + f.y + f.height / 2});
  EXPECT_TRUE(pressed);
  // The tap on OK also takes the alert off the overlays at once, without another update.
  EXPECT_TRUE(stack.overlays().empty());

  bool sawMenu = false;
  stack.unwind([&](TSViewController& below) { sawMenu = &below == menu.get(); });
  EXPECT_TRUE(sawMenu);
  // Once as the root and once more on the way back.
  EXPECT_EQ(menu->appeared, 2);
  EXPECT_EQ(stack.topScreen(), menu);
  stack.tapAt({100, 100});
  EXPECT_EQ(menu->touches, 0);  // the left screen is still fading out
  stack.update(0.5);
  stack.tapAt({100, 100});
  EXPECT_EQ(menu->touches, 1);
}

TEST(TextField, TypingBackspaceAndLengthKeepUtf8Whole) {
  TSScreenStack stack({320, 568});
  auto f = TSTextField::create({0, 0, 200, 40}, stack);
  // The limit counts bytes, not characters: "Ann" and one euro sign make 3 + 3 = 6, while a second
  // sign would make 9, though that is just five characters.
  f->setMaxLength(6);
  f->focus();
  stack.textInput("Ann\xC3\xA9");  // "Anné"
  EXPECT_EQ(f->text(), "Ann\xC3\xA9");
  // Both bytes of the last character go together; removing one would leave broken UTF-8.
  stack.keyPressed(TSKeyBackspace);
  EXPECT_EQ(f->text(), "Ann");
  stack.textInput("\xE2\x82\xAC\xE2\x82\xAC");  // two euro signs, only the first fits whole
  EXPECT_EQ(f->text(), "Ann\xE2\x82\xAC");
  // Control characters are dropped from typed text.
  stack.textInput("\t\n");
  EXPECT_EQ(f->text(), "Ann\xE2\x82\xAC");
  // Escape puts the keyboard away and keeps the text; typing then goes nowhere.
  stack.keyPressed(TSKeyEscape);
  EXPECT_FALSE(f->isFocused());
  stack.textInput("x");
  EXPECT_EQ(f->text(), "Ann\xE2\x82\xAC");
}
