// The touch dispatcher: order of offering, claims, swallowing and removal.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/touch.h"
#include "frame_driver.h"

namespace {

// Records what the touch dispatcher sends to its delegates and compares the order of the calls.
// Each Handler appends its name and the event to one log owned by the fixture, so a single vector
// shows the order across several handlers. The tests register handlers, push touches through the
// dispatcher's began, moved, ended and cancelled calls, and then match the whole log, so an extra
// call fails as surely as a missing one. The last test is separate and covers how a touch's
// location converts into a node's space.
class Handler : public TSTouchDelegate {
 public:
  Handler(std::string named, bool claiming, std::vector<std::string>& into)
      : name(std::move(named)), claims(claiming), log(into) {}
  bool touchBegan(const TSTouch&) override {
    log.push_back(name + " began");
    // Runs after the log entry and before the answer, so a test can change the dispatcher while
    // the touch is still being offered.
    if (onBegan) onBegan();
    return claims;
  }
  void touchMoved(const TSTouch&) override { log.push_back(name + " moved"); }
  void touchEnded(const TSTouch&) override { log.push_back(name + " ended"); }
  void touchCancelled(const TSTouch&) override { log.push_back(name + " cancelled"); }
  std::string name;
  bool claims;
  // Held by reference: handlers write straight into the fixture's vector, which has to outlive
  // them.
  std::vector<std::string>& log;
  std::function<void()> onBegan;
};

class TouchDispatcherTest : public ::testing::Test {
 protected:
  std::shared_ptr<Handler> make(const std::string& name, bool claims) {
    return std::make_shared<Handler>(name, claims, log);
  }
  // Passes the same touch object to all three phases, so its identity and its previous location
  // carry over from one call to the next.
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
  dispatcher.addTargetedDelegate(menu, 5, true);
  dispatcher.addTargetedDelegate(scene, 0, true);
  dispatcher.addTargetedDelegate(overlay, 0, true);
  dispatcher.addTargetedDelegate(late, -1, true);
  wholeTouch(1);
  // Priorities run -1, 0, 0, 5. Overlay was added after scene at the same priority, so it comes
  // first. Nobody claims, so no moved or ended entry follows.
  EXPECT_EQ(log,
            (std::vector<std::string>{"late began", "overlay began", "scene began", "menu began"}));
}

TEST_F(TouchDispatcherTest, ASwallowingClaimGetsTheRestOfTheTouchAndHidesIt) {
  auto scene = make("scene", true);
  auto overlay = make("overlay", true);
  dispatcher.addTargetedDelegate(scene, 0, true);
  dispatcher.addTargetedDelegate(overlay, 0, true);
  wholeTouch(1);
  // Scene would have claimed too, but overlay was added later at the same priority and is asked
  // first; its swallowing claim ends the offer.
  EXPECT_EQ(log, (std::vector<std::string>{"overlay began", "overlay moved", "overlay ended"}));
}

TEST_F(TouchDispatcherTest, AClaimThatDoesNotSwallowSharesTheTouch) {
  auto watcher = make("watcher", true);
  auto scene = make("scene", true);
  auto refuser = make("refuser", false);
  dispatcher.addTargetedDelegate(scene, 0, true);
  dispatcher.addTargetedDelegate(refuser, -1, true);
  // Only watcher is registered with false, so its claim leaves the touch on offer. Refuser's true
  // has no effect because it claims nothing, and scene still gets its turn.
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
  // Changes the list of handlers in the middle of an offer: first runs at priority -1, before
  // second's turn at 0.
  first->onBegan = [&] { dispatcher.removeDelegate(second.get()); };
  // Drops the test's own pointer. The missing "dead began" shows that being registered does not
  // keep a handler in use.
  dead.reset();
  auto touch = std::make_shared<TSTouch>(1, TSPoint{}, 0);
  dispatcher.touchesBegan({touch});
  // First has claimed the touch by now, so removal must also cut it off from the end of a touch
  // under way.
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
  // The board sits at (100, 50) with scale 2: (140 - 100) / 2 = 20 and (90 - 50) / 2 = 20. The
  // earlier point (120, 70) gives (10, 10) in the same way.
  EXPECT_EQ(touch.locationInNode(*board), (TSPoint{20, 20}));
  EXPECT_EQ(touch.previousLocationInNode(*board), (TSPoint{10, 10}));
  EXPECT_EQ(touch.timestamp(), 0.5);
}

}  // namespace
