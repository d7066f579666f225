// The touch dispatcher: order of offering, claims, swallowing and removal.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/finger.h"
#include "engine/touch.h"
#include "frame_driver.h"

namespace {

// A handler that writes each call into a log shared by all handlers of a test, so one list shows
// the order across them. Its answer to a new touch is fixed by the claiming flag, and the two
// hooks let a test act or look at the touch in the middle of a dispatch.
class Handler : public TSTouchDelegate {
 public:
  Handler(std::string named, bool claiming, std::vector<std::string>& into)
      : name(std::move(named)), claims(claiming), log(into) {}
  bool touchBegan(const TSTouch& t) override {
    log.push_back(name + " began");
    if (onTouch) onTouch(t);
    if (onBegan) onBegan();
    return claims;
  }
  void touchMoved(const TSTouch& t) override { seen("moved", t); }
  void touchEnded(const TSTouch& t) override { seen("ended", t); }
  void touchCancelled(const TSTouch& t) override { seen("cancelled", t); }
  void seen(const std::string& what, const TSTouch& t) {
    log.push_back(name + " " + what);
    if (onTouch) onTouch(t);
  }
  std::string name;
  bool claims;
  // A reference to the fixture's list, which therefore has to outlive the calls made to the
  // handler.
  std::vector<std::string>& log;
  std::function<void()> onBegan;
  std::function<void(const TSTouch&)> onTouch;
};

using TSTouchPoints = std::vector<TSPoint>;

class TouchDispatcherTest : public ::testing::Test {
 protected:
  std::shared_ptr<Handler> make(const std::string& name, bool claims) {
    return std::make_shared<Handler>(name, claims, log);
  }
  // Sends one touch object through its beginning, a move and its end. A handler that did not claim
  // it logs only the beginning.
  void wholeTouch(uint64_t id) {
    auto touch = std::make_shared<TSTouch>(id, TSPoint{10, 10}, 0);
    dispatcher.touchesBegan({touch});
    touch->moveTo({20, 10}, 0.1);
    dispatcher.touchesMoved({touch});
    dispatcher.touchesEnded({touch});
  }
  TSTouchDispatcher dispatcher;
  std::vector<std::string> log;
};

TEST_F(TouchDispatcherTest, OffersByAscendingPriorityThenMostRecentFirst) {
  auto scene = make("scene", false);
  auto overlay = make("overlay", false);
  auto menu = make("menu", false);
  auto late = make("late", false);
  // Priorities run -1, 0, 0, 5. Between the two at 0, overlay was added later and is asked before
  // scene. Nobody claims, so each is asked once and hears nothing more.
  dispatcher.addTargetedDelegate(menu, 5, true);
  dispatcher.addTargetedDelegate(scene, 0, true);
  dispatcher.addTargetedDelegate(overlay, 0, true);
  dispatcher.addTargetedDelegate(late, -1, true);
  wholeTouch(1);
  EXPECT_EQ(log,
            (std::vector<std::string>{"late began", "overlay began", "scene began", "menu began"}));
}

TEST_F(TouchDispatcherTest, ASwallowingClaimGetsTheRestOfTheTouchAndHidesIt) {
  auto scene = make("scene", true);
  auto overlay = make("overlay", true);
  dispatcher.addTargetedDelegate(scene, 0, true);
  // The last argument makes a claim swallow the touch. Overlay is asked first and claims, so scene
  // does not even hear of the beginning, though it would have claimed too.
  dispatcher.addTargetedDelegate(overlay, 0, true);
  wholeTouch(1);
  EXPECT_EQ(log, (std::vector<std::string>{"overlay began", "overlay moved", "overlay ended"}));
}

TEST_F(TouchDispatcherTest, AClaimThatDoesNotSwallowSharesTheTouch) {
  auto watcher = make("watcher", true);
  auto scene = make("scene", true);
  auto refuser = make("refuser", false);
  dispatcher.addTargetedDelegate(scene, 0, true);
  dispatcher.addTargetedDelegate(refuser, -1, true);
  // Watcher comes first and claims, but without swallowing, so the offer goes on to the others.
  // The cancel then reaches the two that claimed and passes over refuser.
  dispatcher.addTargetedDelegate(watcher, -2, false);
  auto touch = std::make_shared<TSTouch>(7, TSPoint{}, 0);
  dispatcher.touchesBegan({touch});
  dispatcher.touchesCancelled({touch});
  dispatcher.touchesMoved({touch});  // after its end the touch belongs to nobody
  EXPECT_EQ(log, (std::vector<std::string>{"watcher began", "refuser began", "scene began",
                                           "watcher cancelled", "scene cancelled"}));
}

TEST_F(TouchDispatcherTest, ARemovedOrDeadHandlerIsNotCalledAgain) {
  auto first = make("first", true);
  auto second = make("second", true);
  auto dead = make("dead", true);
  dispatcher.addTargetedDelegate(second, 0, false);
  dispatcher.addTargetedDelegate(dead, 0, false);
  dispatcher.addTargetedDelegate(first, -1, false);
  // Removes second while the same touch is still being offered; it was next in line and must not
  // be called any more.
  first->onBegan = [&] { dispatcher.removeDelegate(second.get()); };
  // Drops the test's only reference, so the handler dies unless the dispatcher keeps it alive,
  // which it must not do.
  dead.reset();
  auto touch = std::make_shared<TSTouch>(1, TSPoint{}, 0);
  dispatcher.touchesBegan({touch});
  // Removed between beginning and end, first loses the touch it had claimed, so the log stops at
  // its beginning.
  dispatcher.removeDelegate(first.get());
  dispatcher.touchesEnded({touch});
  EXPECT_EQ(log, std::vector<std::string>{"first began"});
}

TEST(TouchTest, LocationsConvertIntoANodesSpace) {
  FrameDriver driver;
  auto board = TSNode::create();
  board->setPosition({100, 50});
  board->setScale(2);
  driver.scene().addChild(board);
  TSTouch touch(1, {120, 70}, 0);
  touch.moveTo({140, 90}, 0.5);
  EXPECT_EQ(touch.locationInNode(driver.scene()), (TSPoint{140, 90}));
  // The board's position is taken off and the rest halved: (140 - 100) / 2 and (90 - 50) / 2 give
  // 20 and 20. The previous point (120, 70) gives 10 and 10 in the same way.
  EXPECT_EQ(touch.locationInNode(*board), (TSPoint{20, 20}));
  EXPECT_EQ(touch.previousLocationInNode(*board), (TSPoint{10, 10}));
  EXPECT_EQ(touch.timestamp(), 0.5);
}

}  // namespace

// The one adapter from a finger to touches: one touch at a time, a lift somewhere else taken
// without a move, and a cancel that ends the touch.
TEST_F(TouchDispatcherTest, AFingerSendsOneTouchAtATime) {
  auto scene = make("scene", true);
  TSTouchPoints seen;
  // Notes the point at every event, so seen and the log line up entry by entry.
  scene->onTouch = [&](const TSTouch& t) { seen.push_back(t.location()); };
  dispatcher.addTargetedDelegate(scene, 0, true);
  TSFinger finger(dispatcher);
  EXPECT_TRUE(finger.down({10, 10}, 0));
  EXPECT_FALSE(finger.down({50, 50}, 0)) << "a second finger is not taken";
  finger.move({10, 10}, 0.1);  // a move that stays put still reaches the scene
  // The lift is 20 points from the last move, yet the scene gets no extra move: the end itself
  // carries the new point.
  finger.up({30, 10}, 0.2);
  EXPECT_FALSE(finger.isDown());
  finger.move({40, 10}, 0.3);  // nothing is down
  // A new touch can begin once the first has been lifted, which the refused second finger could
  // not.
  EXPECT_TRUE(finger.down({5, 5}, 0.4));
  finger.cancel();
  EXPECT_EQ(log, (std::vector<std::string>{"scene began", "scene moved", "scene ended",
                                           "scene began", "scene cancelled"}));
  // The cancel takes no point of its own and reports the last known one, so (5, 5) appears twice.
  EXPECT_EQ(seen, (TSTouchPoints{{10, 10}, {10, 10}, {30, 10}, {5, 5}, {5, 5}}));
}
