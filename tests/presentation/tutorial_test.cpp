// The tutorial: its stored state, the events' conditions, scheduling and the overlay's life.
#include <algorithm>

#include "engine/random_source.h"
#include "engine/touch.h"
#include "presentation/tutorial_node.h"
#include "presentation_fixture.h"

namespace {

/// Stands for the scene behind the overlay: counts the touches that reach it.
class CountingTouchTarget : public TSTouchDelegate {
 public:
  // Claims each touch it is given, so `began` grows by one for every touch the overlay let
  // through.
  bool touchBegan(const TSTouch&) override {
    ++began;
    return true;
  }
  int began = 0;
};

class TutorialTest : public PresentationTest {
 protected:
  // Uses the current context and store, so a second call within one test acts as the next game on
  // the same saved state.
  std::shared_ptr<TSTutorialNode> makeTutorial() {
    auto tutorial = TSTutorialNode::tutorialWithSize(context_, scene_->size(), nullptr);
    scene_->addChild(tutorial);
    return tutorial;
  }

  // The orb joins neither board nor scene; the tutorial gets it only through afterSpawnedOrbs. Its
  // y matters because it decides where the text goes.
  TSOrbRef orbAt(float y, int32_t type = TSOrbTypeNormal, int32_t color = TSOrbColorRed) {
    auto orb = TSOrbNode::orbWithType(context_, type, color, TSOrbColorNone);
    orb->setPosition({100, y});
    return orb;
  }

  // Lists the IDs in scheduling order, which is the reverse of the showing order: the last entry
  // is shown first.
  static std::vector<std::string> scheduledIDs(const TSTutorialNode& tutorial) {
    std::vector<std::string> ids;
    for (const auto& entry : tutorial.scheduledEvents()) ids.push_back(entry.event->eventID());
    return ids;
  }

  /// Runs frames until nothing moves on the overlay (at most a few seconds).
  void waitUntilIdle(const TSTutorialNode& tutorial) {
    auto busy = [&] {
      return tutorial.hasActions() || tutorial.textLabel()->hasActions() ||
             tutorial.titleLabel()->hasActions();
    };
    // Stops after 1200 frames, 5 s at 240 frames a second, without failing, so callers check the
    // state they need afterwards.
    for (int i = 0; i < 5 * 240 && busy(); ++i) advance(kFrame);
  }

  /// Registers a stand-in scene, then the overlay, as the game scene does.
  void registerWithDispatcher(const std::shared_ptr<TSTutorialNode>& tutorial) {
    // touch() reads the counter through scene_target_, so this helper has to run before the first
    // touch() of a test.
    scene_target_ = std::make_shared<CountingTouchTarget>();
    context_->touches->addTargetedDelegate(scene_target_, 0, true);
    tutorial->registerTouchDelegate();
  }

  /// A tap through the dispatcher; true when the overlay swallowed it.
  bool touch(TSPoint where = {160, 300}) {
    // Each tap gets a fresh ID, and began and ended follow with no frame between them, so no
    // action can move on during a tap.
    auto t = std::make_shared<TSTouch>(++touchID_, where, now_);
    const int before = scene_target_->began;
    context_->touches->touchesBegan({t});
    context_->touches->touchesEnded({t});
    return scene_target_->began == before;
  }

  std::shared_ptr<CountingTouchTarget> scene_target_;
  uint64_t touchID_ = 0;
};

TEST_F(TutorialTest, FirstGameStoresAllEventsAsNotShown) {
  auto tutorial = makeTutorial();
  auto stored = store_->objectForKey(kTSTutorialStateKey);
  ASSERT_TRUE(stored);
  const auto& map = stored->dictionaryValue();
  ASSERT_EQ(map.size(), 13u);
  for (int i = 0; i <= 12; ++i) {
    // Pads the number to two digits: 9 gives TUT_09 and 10 gives TUT_10.
    const std::string id = (i < 10 ? "TUT_0" : "TUT_") + std::to_string(i);
    ASSERT_TRUE(map.count(id)) << id;
    EXPECT_EQ(map.at(id), TSValue(false)) << id;
  }
  // Creating the overlay must also flush the new state, not just set it in the store.
  EXPECT_GE(store_->synchronizeCount(), 1);
  EXPECT_EQ(tutorial->allEvents().size(), 13u);
  EXPECT_TRUE(tutorial->isHidden());
}

TEST_F(TutorialTest, DamagedStateFallsBackToNothingShown) {
  // A string where a dictionary belongs. Building the overlay has to replace the stored value as
  // well as ignore it.
  store_->setObject(kTSTutorialStateKey, TSValue("not a map"));
  auto tutorial = makeTutorial();
  EXPECT_TRUE(store_->objectForKey(kTSTutorialStateKey)->isDictionary());
  for (const auto& event : tutorial->allEvents()) EXPECT_FALSE(event->passed());
}

// The orb lists passed with these values are empty, so turn and fill alone decide whether the
// condition holds.
struct ConditionCase {
  const char* eventID;
  uint32_t turn;
  float fill;
  bool holds;
};

class TutorialConditionTest : public TutorialTest,
                              public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(TutorialConditionTest, HoldsExactlyWhenItShould) {
  const ConditionCase& c = GetParam();
  // The callback answers false for every ID, so all events start as not passed and their
  // conditions are really tested.
  auto events = TSMakeTutorialEvents([](const std::string&) { return false; });
  auto it = std::find_if(events.begin(), events.end(),
                         [&](const auto& e) { return e->eventID() == c.eventID; });
  ASSERT_NE(it, events.end());
  (*it)->afterSpawnedOrbs({}, {}, c.turn, c.fill);
  EXPECT_EQ((*it)->passed(), c.holds);
}

// The rows sit on both sides of each limit. TUT_09 needs turn 5 or later and a fill of at most
// about 0.18: 10/60 is 0.167 and holds, 11/60 is 0.183 and does not. TUT_10 holds on turn 1 but
// not on turn 2, while TUT_12 starts at turn 7 and still holds on turn 30.
INSTANTIATE_TEST_SUITE_P(TurnsAndFill, TutorialConditionTest,
                         ::testing::Values(ConditionCase{"TUT_09", 5, 10.0f / 60.0f, true},
                                           ConditionCase{"TUT_09", 5, 11.0f / 60.0f, false},
                                           ConditionCase{"TUT_09", 4, 10.0f / 60.0f, false},
                                           // 0.18f is a hair above the double 0.18
                                           ConditionCase{"TUT_09", 9, 0.18f, false},
                                           ConditionCase{"TUT_10", 1, 0.5f, true},
                                           ConditionCase{"TUT_10", 2, 0.5f, false},
                                           ConditionCase{"TUT_12", 6, 0.5f, false},
                                           ConditionCase{"TUT_12", 7, 0.5f, true},
                                           ConditionCase{"TUT_12", 30, 0.9f, true}));

TEST_F(TutorialTest, OrbEventsShowTheFirstMatchingOrb) {
  auto events = TSMakeTutorialEvents([](const std::string&) { return false; });
  // The ID must exist, as the search result is dereferenced unchecked. Repeated calls reach the
  // same event, so its passed state carries over from one check to the next.
  auto byID = [&](const std::string& id) {
    return *std::find_if(events.begin(), events.end(),
                         [&](const auto& e) { return e->eventID() == id; });
  };
  auto normal = orbAt(100);
  auto firstCounter = orbAt(100, TSOrbTypeCounter);
  auto secondCounter = orbAt(200, TSOrbTypeCounter);
  auto black = orbAt(300, TSOrbTypeNormal, TSOrbColorRare);

  EXPECT_EQ(byID("TUT_00")->afterSpawnedOrbs({normal, firstCounter, secondCounter}, {}, 3, 0.2f),
            firstCounter);
  // Black orbs count anywhere on the board, not only among the new ones.
  EXPECT_EQ(byID("TUT_11")->afterSpawnedOrbs({normal}, {normal, black}, 3, 0.2f), black);
  EXPECT_TRUE(byID("TUT_11")->passed());
  // With no matching orb the event returns null and stays unpassed, so it can still trigger on a
  // later spawn.
  EXPECT_FALSE(byID("TUT_05")->afterSpawnedOrbs({normal}, {normal}, 3, 0.2f));
  EXPECT_FALSE(byID("TUT_05")->passed());

  // A passed event is never tested again.
  EXPECT_FALSE(byID("TUT_00")->afterSpawnedOrbs({firstCounter}, {}, 3, 0.2f));
}

TEST_F(TutorialTest, GameMenuTextCountsItsTrailingLineBreak) {
  auto tutorial = makeTutorial();
  const auto& events = tutorial->allEvents();
  const TSTutorialEvent& menu = *events.back();
  ASSERT_EQ(menu.eventID(), "TUT_12");
  EXPECT_EQ(menu.infoText(), "Tap top of the screen\nto show game menu.\n");
  // The line count is one more than the text's lines, and the trailing break adds an empty third
  // line: 25 + 4 * 21 * 1.2 = 125.8.
  EXPECT_FLOAT_EQ(tutorial->calculateEventHeight(menu), 25 + 4 * 21 * 1.2f);
}

TEST_F(TutorialTest, TwoEventsScheduledInOneCallShowLastFirst) {
  auto tutorial = makeTutorial();
  registerWithDispatcher(tutorial);

  auto counter = orbAt(100, TSOrbTypeCounter);
  // Turn 7 brings TUT_12 and the counter orb brings TUT_00. The fill of 0.3 is too high for TUT_09
  // and the turn is too late for TUT_10, so exactly two events are scheduled.
  tutorial->afterSpawnedOrbs({counter}, {counter}, 7, 0.3f);
  EXPECT_EQ(scheduledIDs(*tutorial), (std::vector<std::string>{"TUT_00", "TUT_12"}));
  ASSERT_TRUE(tutorial->isNextEventAvailable());

  int dismissed = 0;
  tutorial->showNextWithDismissHandler([&] { ++dismissed; });
  EXPECT_EQ(tutorial->titleLabel()->text(), "Game Menu");
  EXPECT_FALSE(tutorial->childNodeWithName("HighlightOrb"));
  // No orb: the block is centred vertically.
  const float height = tutorial->calculateEventHeight(*tutorial->allEvents()[12]);
  advance(1.0);
  // The block is 125.8 high, so its lower edge lies at (568 - 125.8) / 2 = 221.1.
  EXPECT_TRUE(PointNear(tutorial->textLabel()->position(), {160, (568 - height) / 2}));

  EXPECT_TRUE(touch());
  advance(0.45);
  // The two checks bracket the dismissal: the handler must run between 0.45 and 0.55 s after the
  // tap, and only once.
  EXPECT_EQ(dismissed, 0);
  advance(0.1);
  EXPECT_EQ(dismissed, 1);
  EXPECT_TRUE(tutorial->isHidden());
  // The overlay hides before its labels have finished sliding out, and the next event is not
  // available until they have.
  waitUntilIdle(*tutorial);
  ASSERT_TRUE(tutorial->isNextEventAvailable());

  tutorial->showNextWithDismissHandler([] {});
  EXPECT_EQ(tutorial->titleLabel()->text(), "Counter Orb");
  auto copy = tutorial->childNodeWithName("HighlightOrb");
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->position(), counter->position());
  EXPECT_FALSE(copy->physicsBody());  // a picture; it must not fall through the overlay
  // An event leaves the schedule when it is shown, not when it is dismissed.
  EXPECT_TRUE(tutorial->scheduledEvents().empty());
}

TEST_F(TutorialTest, TouchIsClaimedOnlyWhileTheEventWaits) {
  auto tutorial = makeTutorial();
  registerWithDispatcher(tutorial);

  EXPECT_FALSE(touch());  // hidden: the scene gets it
  tutorial->afterSpawnedOrbs({}, {}, 1, 0.1f);
  tutorial->showNextWithDismissHandler([] {});
  advance(0.2);
  // This tap must not dismiss the overlay either: one second later it is still there to claim the
  // next one.
  EXPECT_FALSE(touch());  // fading in
  advance(1.0);
  EXPECT_TRUE(touch());
  advance(0.2);
  EXPECT_FALSE(touch());  // fading out

  tutorial->unregisterTouchDelegate();
  waitUntilIdle(*tutorial);
  EXPECT_FALSE(touch());
}

TEST_F(TutorialTest, NextEventWaitsUntilTheLabelsHaveLeft) {
  auto tutorial = makeTutorial();
  registerWithDispatcher(tutorial);
  auto counter = orbAt(100, TSOrbTypeCounter);
  tutorial->afterSpawnedOrbs({counter}, {counter}, 7, 0.3f);
  auto random = std::make_shared<TSScriptedRandomSource>();
  random->setStrict(true);
  // Two numbers are drawn for the slide in and two for the slide out, so their order matters. Zero
  // gives the shortest delay and the largest 32-bit value the longest.
  random->enqueue({0, 0, 0xFFFFFFFF, 0xFFFFFFFF});  // slide in at once, slide out 0.4 s late
  context_->random = random;

  bool dismissed = false;
  tutorial->showNextWithDismissHandler([&] { dismissed = true; });
  advance(0.6);
  ASSERT_TRUE(touch());
  advance(0.55);
  EXPECT_TRUE(dismissed);
  // TUT_00 is still scheduled, so the false answer comes from the moving labels and not from an
  // empty schedule.
  EXPECT_FALSE(tutorial->isNextEventAvailable());  // the labels are still on their way out
  advance(0.4);
  EXPECT_TRUE(tutorial->isNextEventAvailable());
  // The label's own y stands on both sides, so just x is tested: 160 + 320 = 480, parked one
  // screen width to the right.
  EXPECT_TRUE(
      PointNear(tutorial->textLabel()->position(), {480, tutorial->textLabel()->position().y}));
}

TEST_F(TutorialTest, LinesTooWideForTheScreenAreDrawnSmaller) {
  // The headless measurer counts half the font size per character.
  auto tutorial = makeTutorial();
  registerWithDispatcher(tutorial);
  auto dual = orbAt(100, TSOrbTypeDualColor);
  tutorial->afterSpawnedOrbs({dual}, {dual}, 1, 0.1f);  // "Dual Color Orb", "Moving Orbs"

  tutorial->showNextWithDismissHandler([] {});
  // "You can only move rows horizontally!" needs 36 x 10.5 points at full size.
  const auto& text = *tutorial->textLabel();
  EXPECT_LT(text.fontSize(), 21);
  // The longest line fills the width less 16 points: 304 / (36 * 0.5) gives a font size of about
  // 16.9 instead of 21.
  EXPECT_NEAR(TSTextMeasurer::estimate()->widthOfText("You can only move rows horizontally!",
                                                      text.fontName(), text.fontSize()),
              320 - 16, 0.5f);

  advance(1.0);
  ASSERT_TRUE(touch());
  waitUntilIdle(*tutorial);
  // The same label node shows the second event, so the reduced size of the first must not carry
  // over. Here 20 * 10.5 = 210 points fit into 304.
  tutorial->showNextWithDismissHandler([] {});
  EXPECT_EQ(text.text(), "It carry two colors.");  // 20 characters fit at full size
  EXPECT_FLOAT_EQ(text.fontSize(), 21);
  EXPECT_FLOAT_EQ(tutorial->titleLabel()->fontSize(), 25);
}

// A context with fonts of its own measures with them, for the fitting and the line breaks alike.
TEST_F(TutorialTest, TheContextsMeasurerFitsAndBreaksTheText) {
  class Wide : public TSTextMeasurer {
   public:
    float widthOfText(const std::string& text, const std::string&, float size) const override {
      return static_cast<float>(text.size()) * size;  // twice the estimate
    }
  };
  auto wide = std::make_shared<const Wide>();
  // Set before makeTutorial, so that the overlay is built in a context that already has this
  // measurer.
  context_->textMeasurer = wide;
  auto tutorial = makeTutorial();
  registerWithDispatcher(tutorial);
  auto dual = orbAt(100, TSOrbTypeDualColor);
  tutorial->afterSpawnedOrbs({dual}, {dual}, 1, 0.1f);
  tutorial->showNextWithDismissHandler([] {});
  const auto& text = *tutorial->textLabel();
  // Comparing addresses proves that the label uses this very object and not another measurer.
  EXPECT_EQ(&text.measurer(), wide.get());
  // At a full font size per character, 36 characters fit into 304 points at about 8.4, half of
  // what the estimate would allow.
  EXPECT_LT(text.fontSize(), 10.5f);
  EXPECT_NEAR(
      wide->widthOfText("You can only move rows horizontally!", text.fontName(), text.fontSize()),
      320 - 16, 0.5f);
}

TEST_F(TutorialTest, TextGoesOnTheFarSideOfTheOrb) {
  const float s = 1;
  auto tutorial = makeTutorial();
  registerWithDispatcher(tutorial);
  auto low = orbAt(150, TSOrbTypePlusBomb);
  // Turn 2 with a fill of 0.3 meets none of the turn and fill conditions, so the orb alone decides
  // which event is shown.
  tutorial->afterSpawnedOrbs({low}, {low}, 2, 0.3f);
  tutorial->showNextWithDismissHandler([] {});
  const float height = tutorial->calculateEventHeight(*tutorial->allEvents()[4]);
  advance(1.0);
  // The orb is in the lower half of the 568-point screen, so the block starts 36 points above it,
  // at 186, with the title 25 points below the block's top.
  EXPECT_TRUE(PointNear(tutorial->textLabel()->position(), {160, 150 + 36 * s}));
  EXPECT_TRUE(PointNear(tutorial->titleLabel()->position(), {160, 186 + height - 25 * s}));
  ASSERT_TRUE(touch());
  waitUntilIdle(*tutorial);

  auto high = orbAt(400, TSOrbTypeRectBomb);
  tutorial->afterSpawnedOrbs({high}, {high}, 2, 0.3f);
  tutorial->showNextWithDismissHandler([] {});
  const float rectHeight = tutorial->calculateEventHeight(*tutorial->allEvents()[7]);
  advance(1.0);
  // For an orb high on the screen the whole block goes underneath. Its height is subtracted too,
  // because the text position marks the block's lower edge.
  EXPECT_TRUE(PointNear(tutorial->textLabel()->position(), {160, 400 - rectHeight - 36 * s}));
}

TEST_F(TutorialTest, TabletDoublesTheLayout) {
  useDevice(TSDeviceClassTablet, kTablet);
  auto tutorial = makeTutorial();
  auto chameleon = orbAt(200, TSOrbTypeChameleon);
  tutorial->afterSpawnedOrbs({chameleon}, {chameleon}, 2, 0.3f);
  const float height = tutorial->calculateEventHeight(*tutorial->allEvents()[3]);
  // Title and line sizes are twice the phone's, 50 and 42, giving 50 + 2 * 42 * 1.2 = 150.8.
  EXPECT_FLOAT_EQ(height, 50 + 2 * 42 * 1.2f);  // one line of text
  tutorial->showNextWithDismissHandler([] {});
  EXPECT_FLOAT_EQ(tutorial->titleLabel()->fontSize(), 50);
  advance(1.0);
  EXPECT_TRUE(PointNear(tutorial->textLabel()->position(), {384, 200 + 72}));
  EXPECT_TRUE(PointNear(tutorial->titleLabel()->position(), {384, 272 + height - 50}));
}

TEST_F(TutorialTest, ShownEventsStayShownInTheNextGameUntilReset) {
  auto first = makeTutorial();
  first->afterSpawnedOrbs({}, {}, 1, 0.1f);
  first->showNextWithDismissHandler([] {});
  // Showing an event changes the overlay's own state only; the store still says false until
  // synchronize writes it.
  EXPECT_EQ(store_->objectForKey(kTSTutorialStateKey)->operator[]("TUT_10"), TSValue(false));
  first->synchronize();
  EXPECT_EQ(store_->objectForKey(kTSTutorialStateKey)->operator[]("TUT_10"), TSValue(true));

  auto second = makeTutorial();
  second->afterSpawnedOrbs({}, {}, 1, 0.1f);
  // Turn 1 would schedule TUT_10 again if the second overlay had not read the stored true.
  EXPECT_TRUE(second->scheduledEvents().empty());

  TSTutorialNode::reset(*store_);
  second->afterSpawnedOrbs({}, {}, 1, 0.1f);
  EXPECT_TRUE(second->scheduledEvents().empty());  // a built overlay keeps its events
  auto third = makeTutorial();
  third->afterSpawnedOrbs({}, {}, 1, 0.1f);
  EXPECT_EQ(scheduledIDs(*third), std::vector<std::string>{"TUT_10"});
}

TEST_F(TutorialTest, PassedButUnshownEventIsTestedAgainNextGame) {
  auto first = makeTutorial();
  first->afterSpawnedOrbs({}, {}, 7, 0.5f);  // scheduled, never shown
  // What gets saved is whether an event was shown. TUT_12 met its condition but was never
  // displayed, so it stays unshown in the store and the next overlay schedules it again.
  first->synchronize();
  auto second = makeTutorial();
  second->afterSpawnedOrbs({}, {}, 7, 0.5f);
  EXPECT_EQ(scheduledIDs(*second), std::vector<std::string>{"TUT_12"});
}

}  // namespace
