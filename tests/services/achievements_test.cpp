// Achievements: the fixed list, each kind's rule on game events, and the dispatch that reports
// only what moved.
#include <gtest/gtest.h>

#include "model/orb.h"
#include "services_fixture.h"

namespace {

// Each test drives a fresh manager through its game events and reads the outcome from two places:
// the achievement objects themselves, and the reports that the recording service collected, one
// entry for each call.
class Achievements : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    manager = std::make_shared<TSAchievementsManager>();
    service = std::make_shared<RecordingOnlineService>();
    // The recording service is attached before the first event, so a test can count reports from
    // zero.
    manager->setOnlineService(service);
    manager->initialize();
  }
  // ASSERT_TRUE needs a function that returns void, so an unknown identifier is recorded here with
  // EXPECT_TRUE and the null pointer still goes back to the caller.
  std::shared_ptr<TSAchievement> named(const std::string& id) {
    auto achievement = manager->achievementOfId(id);
    EXPECT_TRUE(achievement) << id;
    return achievement;
  }
  // Identifiers of the last report, in order.
  std::vector<std::string> lastReportIDs() const {
    std::vector<std::string> ids;
    // Calling back() on an empty vector is undefined, so no report at all is returned as an empty
    // list.
    if (service->achievementReports.empty()) return ids;
    for (const auto& a : service->achievementReports.back()) ids.push_back(a.identifier);
    return ids;
  }
  // Builds one removal of count normal orbs that share a single colour. Tests choose the count to
  // land just below or above a goal, and the colour to trigger or avoid the colour rules.
  TSDestroyedOrbs orbs(std::size_t count, int32_t color = TSOrbColorGreen) const {
    TSDestroyedOrbs list;
    for (std::size_t i = 0; i < count; ++i) {
      list.push_back(TSOrbNode::orbWithType(context, TSOrbTypeNormal, color, TSOrbColorNone));
    }
    return list;
  }

  // Built with the fixture object, before SetUp runs, so orbs() can use it at any point of a test.
  TSContextRef context = std::make_shared<const TSEngineContext>(
      TSHeadlessEngineContext(TSDeviceClassPhone, 0, nullptr));
  std::shared_ptr<TSAchievementsManager> manager;
  std::shared_ptr<RecordingOnlineService> service;
};

TEST_F(Achievements, ListHoldsTheTwentyTwoIdentifiersInOrder) {
  const std::vector<std::string> expected{"N1_TOTAL_ORBS_DESTROYED",
                                          "N2_TOTAL_ORBS_DESTROYED",
                                          "N_ORBS_AT_ONCE",
                                          "N1_SCORE_IN_ONE_GAME",
                                          "N2_SCORE_IN_ONE_GAME",
                                          "N1_COMBO",
                                          "N2_COMBO",
                                          "REACH_LEVEL_N",
                                          "AVOID_BLACKS_FOR_N_LEVELS",
                                          "LOOSE_IN_N_MOVES",
                                          "PLAY_N1_GAMES",
                                          "PLAY_N2_GAMES",
                                          "N_GREEN_ORBS_DESTROYED",
                                          "N_YELLOW_ORBS_DESTROYED",
                                          "N_BRONZE_ORBS_DESTROYED",
                                          "N_ORANGE_ORBS_DESTROYED",
                                          "N_RED_ORBS_DESTROYED",
                                          "N_LIGHT_BLUE_ORBS_DESTROYED",
                                          "N_NAVY_BLUE_ORBS_DESTROYED",
                                          "N_PINK_ORBS_DESTROYED",
                                          "N_RARE_ORBS_DESTROYED",
                                          "CLEAR_BOARD"};
  std::vector<std::string> names;
  for (const auto& a : manager->achievements()) names.push_back(a->name());
  EXPECT_EQ(names, expected);
  // An unknown identifier gives null instead of an error, which is what named() relies on for its
  // check.
  EXPECT_EQ(manager->achievementOfId("NO_SUCH_ACHIEVEMENT"), nullptr);

  // The colour goals: colour index and count per identifier.
  const std::vector<std::pair<int32_t, uint32_t>> colourGoals{{0, 6000}, {1, 6000}, {2, 6000},
                                                              {3, 5000}, {4, 5000}, {5, 4000},
                                                              {6, 4000}, {7, 2000}, {8, 200}};
  // The nine colour goals sit together at positions 12 to 20 of the list, so i = 0 reads
  // N_GREEN_ORBS_DESTROYED and i = 8 reads N_RARE_ORBS_DESTROYED. Inserting an achievement before
  // them shifts this offset.
  for (std::size_t i = 0; i < colourGoals.size(); ++i) {
    auto colours =
        std::dynamic_pointer_cast<TSDestroyedColorsAchievement>(manager->achievements()[12 + i]);
    // The cast gives null when another kind of achievement stands at this place, so the test stops
    // here before using the pointer.
    ASSERT_TRUE(colours) << expected[12 + i];
    EXPECT_EQ(colours->color(), colourGoals[i].first);
    EXPECT_EQ(colours->number(), colourGoals[i].second);
  }
  auto avoid =
      std::dynamic_pointer_cast<TSAvoidOrbsAchievement>(named("AVOID_BLACKS_FOR_N_LEVELS"));
  ASSERT_TRUE(avoid);
  // The identifier speaks of blacks, while the colour actually compared is TSOrbColorRare. The
  // avoiding test below removes orbs of that colour for the same reason.
  EXPECT_EQ(avoid->avoidColor(), TSOrbColorRare);
  EXPECT_EQ(avoid->beforeLevel(), 4u);
}

TEST_F(Achievements, AnEventThatMovesNothingSendsNoReport) {
  // Each event stays short of its goals: 500 points against 75000, a combo of 1 against 7, level
  // 2, and three orbs. The dispatch must then make no call, not a call with an empty list.
  manager->onGameStart();
  manager->onNextMove(1, 500, 1);
  manager->onNextLevel(2);
  manager->onThisRoundOrbsDestroyed(orbs(3));
  EXPECT_TRUE(service->achievementReports.empty());
}

TEST_F(Achievements, OneDispatchReportsEverythingThatMovedInOneCall) {
  // One total for each colour, indexed like the colour goals above: entry 0 is green and entry 8
  // is rare.
  std::vector<uint32_t> totals(9, 0);
  totals[0] = 3000;
  totals[8] = 100;
  // The second argument is the number of orbs left on the board. Any value above zero keeps
  // CLEAR_BOARD out of the report.
  manager->onTotalOrbsDestroyed(totals, 12);
  ASSERT_EQ(service->achievementReports.size(), 1u);
  const auto& report = service->achievementReports[0];
  // The totals report on every call until met, so every counting achievement is in it.
  ASSERT_EQ(report.size(), 11u);
  // Entries follow the order of the achievement list: the two overall totals at 0 and 1, then the
  // nine colours at 2 to 10, which makes eleven.
  EXPECT_EQ(report[0].identifier, "N1_TOTAL_ORBS_DESTROYED");
  // The total is 3000 + 100 = 3100 of 15000. The division is done in float and the scaling in
  // double; the expected value repeats both steps, because a division in double would differ by
  // more than EXPECT_DOUBLE_EQ allows.
  EXPECT_DOUBLE_EQ(report[0].percentComplete, 100.0 * (3100.0f / 15000.0f));
  EXPECT_TRUE(report[0].showsCompletionBanner);
  EXPECT_EQ(report[2].identifier, "N_GREEN_ORBS_DESTROYED");
  EXPECT_DOUBLE_EQ(report[2].percentComplete, 50.0);
  EXPECT_EQ(report[10].identifier, "N_RARE_ORBS_DESTROYED");
  EXPECT_DOUBLE_EQ(report[10].percentComplete, 50.0);

  // Unchanged totals still count as progress: the totals report again until their goal.
  manager->onTotalOrbsDestroyed(totals, 12);
  ASSERT_EQ(service->achievementReports.size(), 2u);
  EXPECT_EQ(service->achievementReports[1].size(), 11u);

  // A short list of totals is read only where it has entries.
  manager->onTotalOrbsDestroyed({16000}, 1);
  // The sum of the single entry, 16000, is past the goal of 15000.
  EXPECT_TRUE(named("N1_TOTAL_ORBS_DESTROYED")->isCompleted());
  // There is no entry 8 in this list, so the rare count keeps its earlier 100 of 200.
  EXPECT_EQ(named("N_RARE_ORBS_DESTROYED")->completion(), 0.5f);
}

TEST_F(Achievements, OrbsAtOnceCountAcrossTheRemovalsOfOneMove) {
  auto atOnce = named("N_ORBS_AT_ONCE");
  // Twenty orbs before the move and twenty after it must not add up to 40, which would be more
  // than the 35 that complete the goal below.
  manager->onThisRoundOrbsDestroyed(orbs(20));
  manager->onNextMove(1, 0, 1);
  manager->onThisRoundOrbsDestroyed(orbs(20));
  EXPECT_FALSE(atOnce->isCompleted()) << "the count restarts after a move";

  // No move lies between this removal and the previous one, so the count goes on from 20 to 35.
  manager->onThisRoundOrbsDestroyed(orbs(15));
  EXPECT_TRUE(atOnce->isCompleted());
  EXPECT_EQ(lastReportIDs(), std::vector<std::string>{"N_ORBS_AT_ONCE"});
}

TEST_F(Achievements, ScoreAndComboCountOnlyAtOrAboveTheirGoal) {
  // Both values are one short of the first goals, 75000 points and a combo of 7. The next call
  // meets them exactly, so the comparison has to include the goal itself.
  manager->onNextMove(1, 74999, 6);
  EXPECT_TRUE(service->achievementReports.empty());
  manager->onNextMove(2, 75000, 7);
  EXPECT_EQ(lastReportIDs(), (std::vector<std::string>{"N1_SCORE_IN_ONE_GAME", "N1_COMBO"}));
  manager->onNextMove(3, 150001, 9);
  EXPECT_EQ(lastReportIDs(), (std::vector<std::string>{"N2_SCORE_IN_ONE_GAME", "N2_COMBO"}));
  EXPECT_EQ(service->achievementReports.size(), 2u) << "completed ones are not reported again";
}

TEST_F(Achievements, ReachLevelNeedsTheExactLevel) {
  auto reach = named("REACH_LEVEL_N");
  // Level 11 lies beyond the goal of 10 and still doesn't count, so the rule compares for
  // equality.
  manager->onNextLevel(11);
  EXPECT_FALSE(reach->isCompleted());
  manager->onNextLevel(10);
  EXPECT_TRUE(reach->isCompleted());
}

TEST_F(Achievements, OneBlackOrbSpoilsAvoidingForTheRestOfTheGame) {
  auto avoid = named("AVOID_BLACKS_FOR_N_LEVELS");
  manager->onGameStart();
  // The rare orbs spoil the game. The empty removal after them must not lift that again, so
  // reaching level 4 gives nothing.
  manager->onThisRoundOrbsDestroyed(orbs(2, TSOrbColorRare));
  manager->onThisRoundOrbsDestroyed({});
  manager->onNextLevel(2);
  manager->onNextLevel(4);
  EXPECT_FALSE(avoid->isCompleted());

  // A new game clears the spoiled state. Red orbs do no harm, level 3 is still too early, and
  // level 4 completes it.
  manager->onGameStart();
  manager->onThisRoundOrbsDestroyed(orbs(5, TSOrbColorRed));
  manager->onNextLevel(3);
  EXPECT_FALSE(avoid->isCompleted());
  manager->onNextLevel(4);
  EXPECT_TRUE(avoid->isCompleted());
}

TEST_F(Achievements, LosingWithinEightMovesCounts) {
  auto lose = named("LOOSE_IN_N_MOVES");
  manager->onGameStart();
  for (uint32_t move = 1; move <= 9; ++move) manager->onNextMove(move, 0, 0);
  manager->onGameOver(100, 1);
  EXPECT_FALSE(lose->isCompleted()) << "move 9 was finished";

  manager->onGameStart();
  // Eight finished moves are still within the limit, while the nine above were one too many.
  for (uint32_t move = 1; move <= 8; ++move) manager->onNextMove(move, 0, 0);
  manager->onGameOver(100, 2);
  EXPECT_TRUE(lose->isCompleted());
}

TEST_F(Achievements, PlayGamesReportsItsPercentageAfterEveryGame) {
  for (uint32_t games = 1; games <= 3; ++games) {
    manager->onGameOver(0, games);
    // Fetched anew in each round, since a further report may move the vector's elements and leave
    // an older reference dangling.
    const auto& report = service->achievementReports.back();
    // One game over can move several achievements, so the entry is searched by identifier and not
    // by position.
    auto played = std::find_if(report.begin(), report.end(),
                               [](const auto& a) { return a.identifier == "PLAY_N1_GAMES"; });
    ASSERT_NE(played, report.end());
    EXPECT_DOUBLE_EQ(played->percentComplete, 100.0 * (static_cast<float>(games) / 150.0f));
  }
  manager->onGameOver(0, 150);
  EXPECT_TRUE(named("PLAY_N1_GAMES")->isCompleted());
  EXPECT_FALSE(named("PLAY_N2_GAMES")->isCompleted());

  // A count past the goal (statistics kept from before) is taken as it is, not clamped.
  manager->onGameOver(0, 450);
  // The second goal is 300 games, so 450 games give 450 / 300 = 1.5, reported below as 150
  // percent.
  EXPECT_EQ(named("PLAY_N2_GAMES")->completion(), 1.5f);
  EXPECT_DOUBLE_EQ(service->achievementReports.back().back().percentComplete, 150.0);
}

TEST_F(Achievements, EmptyBoardCompletesClearBoard) {
  auto clear = named("CLEAR_BOARD");
  // The colour totals are zero in both calls, so only the count of orbs left, 3 and then 0,
  // decides.
  manager->onTotalOrbsDestroyed(std::vector<uint32_t>(9, 0), 3);
  EXPECT_FALSE(clear->isCompleted());
  manager->onTotalOrbsDestroyed(std::vector<uint32_t>(9, 0), 0);
  EXPECT_TRUE(clear->isCompleted());
}

}  // namespace
