// Actions: timing and curves, sequences, keys, completions, sharing and removal.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/sprite_node.h"
#include "frame_driver.h"

namespace {

// Gives each test a node in a running scene whose first frame has passed. An action started then
// counts no time in its first pass, so a duration of n frames ends in frame n + 1; the odd frame
// counts in the tests come from this.
class ActionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    node = TSNode::create();
    driver.scene().addChild(node);
    driver.run();  // frame at time 0: actions run from here start at the next frame
  }
  FrameDriver driver;
  std::shared_ptr<TSNode> node;
};

// One timing mode with the part of the way, from 0 to 1, that a move must have covered at each
// quarter of its time.
struct CurveCase {
  TSActionTimingMode mode;
  float atQuarter;
  float atHalf;
  float atThreeQuarters;
};

TEST_F(ActionTest, MoveFollowsEachTimingCurve) {
  // Ease-in is the square of the time, 0.25 * 0.25 = 0.0625. Ease-out is its mirror, 1 - 0.75 *
  // 0.75 = 0.4375. The combined curve is twice the square up to the middle, 2 * 0.0625 = 0.125.
  const CurveCase cases[] = {
      {TSActionTimingLinear, 0.25f, 0.5f, 0.75f},
      {TSActionTimingEaseIn, 0.0625f, 0.25f, 0.5625f},
      {TSActionTimingEaseOut, 0.4375f, 0.75f, 0.9375f},
      {TSActionTimingEaseInEaseOut, 0.125f, 0.5f, 0.875f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // The last case left the node at 100, where a move to 100 would show no curve.
    node->setPosition({0, 0});
    auto move = TSAction::moveTo({100, 0}, 1.0);
    move->setTimingMode(c.mode);
    node->runAction(move);
    driver.run();  // the action's first pass counts no time
    driver.run(15);
    EXPECT_NEAR(node->position().x, 100 * c.atQuarter, 1e-3);
    driver.run(15);
    EXPECT_NEAR(node->position().x, 100 * c.atHalf, 1e-3);
    driver.run(15);
    EXPECT_NEAR(node->position().x, 100 * c.atThreeQuarters, 1e-3);
    driver.run(15);
    EXPECT_FLOAT_EQ(node->position().x, 100);
    EXPECT_FALSE(node->hasActions());
  }
}

TEST_F(ActionTest, TimedActionsReachTheirTargetsAndStartFromTheNodesValues) {
  auto sprite = TSSpriteNode::spriteNodeWithColor(TSColor::white(), {10, 10});
  driver.scene().addChild(sprite);
  sprite->setAlpha(0.2f);
  sprite->setScale(2);
  sprite->setPosition({10, 10});
  sprite->runAction(TSAction::fadeAlphaTo(0.6f, 0.5));
  sprite->runAction(TSAction::scaleTo(1, 0.5));
  sprite->runAction(TSAction::moveBy({30, -10}, 0.5));
  sprite->runAction(TSAction::moveBy({0, 20}, 0.5));  // moves add up
  sprite->runAction(TSAction::rotateByAngle(1.5f, 0.5));
  sprite->runAction(TSAction::colorizeWithColor({1, 0, 0, 1}, 1, 0.5));
  // The first pass plus 15 frames is 0.25 s, half of each action: alpha is midway from 0.2 to 0.6,
  // the scale midway from 2 to 1, and green midway from white's 1 to 0.
  driver.run(16);
  EXPECT_NEAR(sprite->alpha(), 0.4f, 1e-5);
  EXPECT_NEAR(sprite->xScale(), 1.5f, 1e-5);
  EXPECT_NEAR(sprite->colorBlendFactor(), 0.5f, 1e-5);
  EXPECT_NEAR(sprite->color().green, 0.5f, 1e-5);
  driver.run(15);
  EXPECT_FLOAT_EQ(sprite->alpha(), 0.6f);
  EXPECT_FLOAT_EQ(sprite->yScale(), 1);
  // Both moves are relative and run together: 10 + 30 + 0 = 40 here, and 10 - 10 + 20 = 20 for y.
  // Neither overwrites what the other added.
  EXPECT_FLOAT_EQ(sprite->position().x, 40);
  EXPECT_FLOAT_EQ(sprite->position().y, 20);
  EXPECT_FLOAT_EQ(sprite->zRotation(), 1.5f);
  EXPECT_EQ(sprite->color(), (TSColor{1, 0, 0, 1}));
  EXPECT_FALSE(sprite->hasActions());
}

TEST_F(ActionTest, ColorizeLeavesNodesThatAreNotSpritesAlone) {
  node->setAlpha(0.3f);
  node->runAction(TSAction::colorizeWithColor({1, 0, 0, 1}, 1, 0.1));
  // Nine counted frames are 0.15 s, past the 0.1 s duration, so the action must have run out
  // normally even though it had nothing to colour.
  driver.run(10);
  EXPECT_FLOAT_EQ(node->alpha(), 0.3f);
  EXPECT_FALSE(node->hasActions());
}

TEST_F(ActionTest, SequenceCarriesOvershootIntoTheNextStepAndCompletesOnTime) {
  std::vector<int> log;
  int frameOfCompletion = -1;
  node->runAction(TSAction::sequence({TSAction::waitForDuration(0.1),
                                      TSAction::runBlock([&] { log.push_back(driver.frames()); }),
                                      TSAction::waitForDuration(0.15)}),
                  [&] { frameOfCompletion = driver.frames(); });
  int start = driver.frames();
  driver.run();  // first pass: 0 s
  // 14 frames are 0.233 s: past the first wait and the block, but one frame short of the full 0.25
  // s.
  driver.run(14);
  EXPECT_EQ(log, std::vector<int>{start + 7});  // the block ran in the pass that ended the wait
  EXPECT_EQ(frameOfCompletion, -1);
  EXPECT_TRUE(node->hasActions());
  driver.run();
  EXPECT_EQ(frameOfCompletion, start + 16);  // 15 frames of 1/60 s = 0.25 s
  EXPECT_FALSE(node->hasActions());
}

TEST_F(ActionTest, ATimingModeOnASequenceEasesTheWholeSequence) {
  // Fade out and leave, easing in: a quarter of the fade by half time, gone at the end.
  auto parent = TSNode::create();
  driver.scene().addChild(parent);
  // Adding a node that already has a parent moves it, so `node` leaves the scene's own children
  // here.
  parent->addChild(node);
  auto blast =
      TSAction::sequence({TSAction::fadeOutWithDuration(0.4), TSAction::removeFromParent()});
  blast->setTimingMode(TSActionTimingEaseIn);
  node->runAction(blast);
  driver.run();
  // 0.2 s is half of the sequence's 0.4 s, and eased in that is 0.5 * 0.5 = 0.25 of the fade,
  // leaving alpha at 0.75.
  driver.run(12);
  EXPECT_NEAR(node->alpha(), 0.75f, 1e-4);
  // 23 counted frames are 0.383 s, so the node must still be in the tree; the 24th completes 0.4 s
  // and removes it.
  driver.run(11);
  EXPECT_EQ(node->parent(), parent);
  driver.run();
  EXPECT_EQ(node->parent(), nullptr);

  // The children see eased time: a block after a quarter of the time runs at half the time.
  int blockFrame = -1, endFrame = -1;
  auto other = TSNode::create();
  driver.scene().addChild(other);
  // The block sits at 0.25 s of a sequence of 1 s. Under ease-in, progress reaches 0.25 when half
  // the real time is gone, since 0.5 * 0.5 = 0.25.
  auto timed = TSAction::sequence({TSAction::waitForDuration(0.25),
                                   TSAction::runBlock([&] { blockFrame = driver.frames(); }),
                                   TSAction::waitForDuration(0.75)});
  timed->setTimingMode(TSActionTimingEaseIn);
  other->runAction(timed, [&] { endFrame = driver.frames(); });
  int start = driver.frames();
  driver.run(62);
  EXPECT_EQ(blockFrame, start + 31);  // 30 frames = 0.5 s after the first pass
  EXPECT_EQ(endFrame, start + 61);

  // One that never ends has no curve to follow: its children run in plain time.
  int cycles = 0;
  auto endless = TSAction::sequence(
      {TSAction::runBlock([&] { ++cycles; }),
       TSAction::repeatActionForever(TSAction::sequence(
           {TSAction::waitForDuration(0.1), TSAction::runBlock([&] { ++cycles; })}))});
  endless->setTimingMode(TSActionTimingEaseOut);
  other->runAction(endless);
  // The leading block counts once, then 30 counted frames, 0.5 s, hold five waits of 0.1 s.
  driver.run(31);
  EXPECT_EQ(cycles, 1 + 5);
}

TEST_F(ActionTest, InstantStepsRunInThePassThatReachesThemAndBeforeTheCompletion) {
  std::vector<std::string> log;
  auto parent = TSNode::create();
  driver.scene().addChild(parent);
  parent->addChild(node);
  // The last step takes the node out of the tree before the completion runs, and the completion
  // must still be called. It looks at the parent to show that order.
  node->runAction(
      TSAction::sequence(
          {TSAction::waitForDuration(0.05),
           TSAction::customActionWithDuration(
               0, [&](TSNode&, double e) { log.push_back("custom " + std::to_string(e)); }),
           TSAction::runBlock([&] { log.push_back("block"); }), TSAction::removeFromParent()}),
      [&] { log.push_back(node->parent() ? "completion in tree" : "completion removed"); });
  // Two counted frames are 0.033 s, short of the 0.05 s wait. The next frame ends the wait, and
  // all the instant steps follow in that same pass.
  driver.run(3);
  EXPECT_TRUE(log.empty());
  driver.run();
  EXPECT_EQ(log, (std::vector<std::string>{"custom 0.000000", "block", "completion removed"}));
  EXPECT_TRUE(parent->children().empty());
}

TEST_F(ActionTest, CustomActionGetsClampedElapsedTimeAndExactlyItsDurationLast) {
  std::vector<double> elapsed;
  node->runAction(TSAction::customActionWithDuration(0.1, [&](TSNode& n, double e) {
    EXPECT_EQ(&n, node.get());
    elapsed.push_back(e);
  }));
  driver.run(2);
  node->scene()->view()->advanceFrame(10.0);  // a long stall
  // The stall makes one call, not one for each frame missed, and the time it passes is cut to the
  // duration. The last value is compared exactly, so code that waits for the full duration can
  // rely on it.
  ASSERT_EQ(elapsed.size(), 3u);
  EXPECT_DOUBLE_EQ(elapsed[0], 0);
  EXPECT_NEAR(elapsed[1], 1 / 60.0, 1e-9);
  EXPECT_EQ(elapsed[2], 0.1);
}

TEST_F(ActionTest, KeyedActionReplacesTheRunningOneWithoutItsCompletion) {
  int firstCompleted = 0, secondCompleted = 0;
  node->runAction(TSAction::moveTo({100, 0}, 1), "move", [&] { ++firstCompleted; });
  driver.run(31);
  EXPECT_NEAR(node->position().x, 50, 1e-3);
  auto back = TSAction::moveTo({0, 0}, 0.5);
  // The key is still taken by the first move, which is dropped at half way, x = 50. The new move
  // starts from there.
  node->runAction(back, "move", [&] { ++secondCompleted; });
  EXPECT_EQ(node->actionForKey("move"), back);
  driver.run(31);
  EXPECT_FLOAT_EQ(node->position().x, 0);
  // 62 frames have run since the first move began, which is enough for its full second, so a move
  // that was merely hidden would have completed by now.
  EXPECT_EQ(firstCompleted, 0);
  EXPECT_EQ(secondCompleted, 1);
  EXPECT_EQ(node->actionForKey("move"), nullptr);
}

TEST_F(ActionTest, RemovingActionsStopsThemWithoutCompletions) {
  int completions = 0;
  node->runAction(TSAction::moveTo({100, 0}, 1), "a", [&] { ++completions; });
  node->runAction(TSAction::fadeOutWithDuration(1), [&] { ++completions; });
  driver.run(10);
  // The fade has no key and keeps running, as `hasActions` shows below.
  node->removeActionForKey("a");
  float x = node->position().x;
  driver.run(10);
  EXPECT_EQ(node->position().x, x);
  EXPECT_TRUE(node->hasActions());
  node->removeAllActions();
  EXPECT_FALSE(node->hasActions());
  // Longer than the one second both actions needed, so one that was still alive would have called
  // its completion.
  driver.run(70);
  EXPECT_EQ(completions, 0);
}

TEST_F(ActionTest, RemovingAllActionsFromInsideASequenceStopsItThere) {
  int after = 0;
  // The block removes the very sequence that is being stepped. The next step and the completion
  // both raise `after`, so 0 proves that neither ran.
  node->runAction(TSAction::sequence({TSAction::runBlock([&] { node->removeAllActions(); }),
                                      TSAction::runBlock([&] { ++after; })}),
                  [&] { ++after; });
  driver.run(3);
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(node->hasActions());
}

TEST_F(ActionTest, OneActionRunsOnSeveralNodesAndAgainWithItsOwnState) {
  auto other = TSNode::create();
  driver.scene().addChild(other);
  other->setPosition({200, 0});
  auto move = TSAction::moveTo({100, 100}, 0.5);
  node->runAction(move);
  driver.run(16);
  // The same action object now runs on two nodes, 16 frames apart; each run keeps its own start
  // position and elapsed time.
  other->runAction(move);
  driver.run(16);
  EXPECT_EQ(node->position(), (TSPoint{100, 100}));
  // Half way from 200 to 100, while the other node has already arrived.
  EXPECT_NEAR(other->position().x, 150, 1e-3);
  driver.run(15);
  EXPECT_EQ(other->position(), (TSPoint{100, 100}));
  node->setPosition({0, 0});
  node->runAction(move);  // a second run starts from where the node is now
  driver.run(16);
  EXPECT_NEAR(node->position().x, 50, 1e-3);
}

TEST_F(ActionTest, RepeatForeverCyclesWithoutLosingTime) {
  int cycles = 0;
  node->runAction(TSAction::repeatActionForever(
      TSAction::sequence({TSAction::waitForDuration(0.1), TSAction::runBlock([&] { ++cycles; })})));
  driver.run();
  driver.run(60);
  // Each wait is six frames, so 60 frames hold ten. If every cycle began with a pass that counts
  // no time, as a newly started action does, a cycle would take seven frames and only eight would
  // fit.
  EXPECT_EQ(cycles, 10);
  EXPECT_TRUE(node->hasActions());
  EXPECT_TRUE(std::isinf(TSAction::repeatActionForever(TSAction::waitForDuration(1))->duration()));
}

// An action without length uses up no time, so a repeat that went on until the pass's time was
// spent would not return. One run per pass avoids that, and the first pass counts as well.
TEST_F(ActionTest, AnInstantActionRepeatedForeverRunsOncePerPass) {
  int calls = 0;
  node->runAction(TSAction::repeatActionForever(TSAction::runBlock([&] { ++calls; })));
  driver.run(5);
  EXPECT_EQ(calls, 5);
}

TEST_F(ActionTest, ActionsStopWhileTheNodeIsOutOfTheSceneAndWhileTheViewIsPaused) {
  node->runAction(TSAction::moveBy({60, 0}, 1));
  driver.run(31);
  float x = node->position().x;
  // The action stays with the node and keeps its progress, but gets no time while the node is
  // outside the scene.
  node->removeFromParent();
  driver.run(30);
  EXPECT_EQ(node->position().x, x);
  driver.scene().addChild(node);
  driver.view().setPaused(true);
  driver.run(30);
  EXPECT_EQ(node->position().x, x);
  driver.view().setPaused(false);
  driver.run();  // the first frame after unpausing counts no time
  EXPECT_EQ(node->position().x, x);
  driver.run(30);
  // 30 frames came before the removal and 30 after the pause, together the full second; the frames
  // between added nothing.
  EXPECT_NEAR(node->position().x, 60, 1e-3);
}

TEST_F(ActionTest, AnActionStartedFromAnotherActionCountsFromThatPass) {
  // `other` is added after `node`, so the pass reaches it later, when the new wait is already
  // attached to it.
  auto other = TSNode::create();
  driver.scene().addChild(other);
  int done = -1;
  // The block runs in a pass; the wait it starts on a node visited later in the same pass must
  // not be stepped in that pass, and must count from it.
  node->runAction(TSAction::runBlock([&] {
    other->runAction(TSAction::waitForDuration(2 / 60.0), [&] { done = driver.frames(); });
  }));
  driver.run();
  int started = driver.frames();
  driver.run(2);
  // Two frames of waiting counted from the pass that ran the block. Stepping the wait in that pass
  // as well could end it a frame early.
  EXPECT_EQ(done, started + 2);
}

TEST_F(ActionTest, ANodeMovedMidPassIntoAQuietSubtreeIsSteppedThereAndCountsFollowIt) {
  // node (moves `mover` over at the second pass) > mover (logs every pass); quiet > nothing yet.
  auto mover = TSNode::create();
  auto quiet = TSNode::create();
  node->addChild(mover);
  driver.scene().addChild(quiet);
  std::vector<std::string> log;
  int passes = 0;
  node->runAction(TSAction::repeatActionForever(TSAction::runBlock([&] {
    // The move happens before the pass goes down into the children of `node`. `quiet` had no
    // actions when the pass began, so a decision to skip it made that early would cost the mover
    // its second entry.
    if (++passes == 2) quiet->addChild(mover);
    log.push_back("node");
  })));
  mover->runAction(
      TSAction::repeatActionForever(TSAction::runBlock([&] { log.push_back("mover"); })));
  EXPECT_FALSE(quiet->hasActionsInSubtree());
  driver.run(3);
  // Each pass steps the node, then the mover wherever it is now: under `quiet`, visited after.
  EXPECT_EQ(log, (std::vector<std::string>{"node", "mover", "node", "mover", "node", "mover"}));
  EXPECT_TRUE(quiet->hasActionsInSubtree());
  // `node` still runs its own endless action, so this asks about descendants alone, and the mover
  // no longer counts among them.
  EXPECT_FALSE(node->hasActionsBelow());
  mover->removeAllActions();
  node->removeAllActions();
  // The counts must return to zero along the whole path up to the scene, also for the mover that
  // changed parents while running.
  EXPECT_FALSE(driver.scene().hasActionsInSubtree());
}

}  // namespace
