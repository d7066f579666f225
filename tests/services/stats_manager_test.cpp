// Lifetime statistics: counters, the end-of-game mean, the stored record and its fallbacks.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "model/orb.h"
#include "model/orb_statistics.h"
#include "platform/settings/json_settings_store.h"
#include "services_fixture.h"

namespace {

using Stats = ServicesTest;

// Reads the record straight from the store, not through a manager, so a test sees what was really
// written. A missing "Stats" key gives an empty dictionary.
TSValue::DictionaryType storedStats(const TSMemorySettingsStore& store) {
  auto it = store.values().find("Stats");
  return it == store.values().end() ? TSValue::DictionaryType{} : it->second.dictionaryValue();
}

// Initializing from an empty store only reads: the record is still absent afterwards and appears
// with the first synchronize().
TEST_F(Stats, FirstStartHasZerosAndFirstWriteCreatesTheEightEntries) {
  auto stats = std::make_shared<TSStatsManager>(store);
  stats->initialize();
  EXPECT_EQ(stats->totalPoints(), 0u);
  EXPECT_EQ(stats->numberOfGames(), 0u);
  EXPECT_EQ(stats->averageLevel(), 0.0f);
  EXPECT_EQ(stats->destroyedOrbs(), std::vector<uint32_t>(9, 0));
  EXPECT_EQ(stats->totalOrbsDestroyed(), 0u);
  EXPECT_TRUE(storedStats(*store).empty());

  stats->synchronize();
  auto record = storedStats(*store);
  // Checked before the lookups below, because operator[] would add a missing key and hide its
  // absence.
  EXPECT_EQ(record.size(), 8u);
  EXPECT_EQ(record["AverageLevel"], TSValue(0.0));
  EXPECT_EQ(record["OrbsDestroyed"].listValue().size(), 9u);
  EXPECT_EQ(store->synchronizeCount(), 1);
}

// The mean is updated from the previous mean and the new game count. Level 3 gives 0 + (3 - 0) / 1
// = 3, then level 1 gives 3 + (1 - 3) / 2 = 2. The best level stays at 3, while the last points
// follow the latest game even when it scored less.
TEST_F(Stats, GamesKeepBestLevelLastPointsAndIncrementalMean) {
  auto stats = std::make_shared<TSStatsManager>(store);
  stats->endGameWithPoints(1200, 3);
  EXPECT_EQ(stats->numberOfGames(), 1u);
  EXPECT_EQ(stats->averageLevel(), 3.0f);
  EXPECT_EQ(stats->maxLevel(), 3u);
  EXPECT_EQ(stats->lastPoints(), 1200u);

  stats->endGameWithPoints(40, 1);
  EXPECT_EQ(stats->numberOfGames(), 2u);
  EXPECT_EQ(stats->averageLevel(), 2.0f);
  EXPECT_EQ(stats->maxLevel(), 3u);
  EXPECT_EQ(stats->lastPoints(), 40u);
  EXPECT_EQ(stats->totalPoints(), 0u) << "points grow only through addPoints";

  // A running mean in single precision: 2 + (6 - 2) / 3 rounds to 0x40555556, one step above
  // the float nearest 10/3.
  stats->endGameWithPoints(0, 6);
  // The comparison is exact, so a mean computed as sum over count, 10 / 3, would give 3.33333325
  // and fail.
  EXPECT_EQ(stats->averageLevel(), 3.33333349f);
}

// Covers an offer below, equal to and above the current best, and zero against zero.
TEST_F(Stats, ComboKeepsTheLargestCount) {
  struct Case {
    uint32_t current, offered, expected;
  };
  for (Case c : {Case{5, 3, 5}, Case{5, 5, 5}, Case{5, 6, 6}, Case{0, 0, 0}}) {
    // Each case has its own manager and none synchronizes, so no best carries over through the
    // shared store.
    auto stats = std::make_shared<TSStatsManager>(store);
    stats->setMaxComboSize(c.current);
    stats->comboOfSize(c.offered);
    EXPECT_EQ(stats->maxComboSize(), c.expected) << c.current << " then " << c.offered;
  }
}

TEST_F(Stats, BoardRemovalsCountThePrimaryColourThroughTheSink) {
  auto stats = std::make_shared<TSStatsManager>(store);
  // Removals go through the base class reference, the way a caller that knows only the sink would
  // report them.
  TSOrbStatisticsSink& sink = *stats;
  const auto context = std::make_shared<const TSEngineContext>(
      TSHeadlessEngineContext(TSDeviceClassPhone, 0, nullptr));
  auto dual = TSOrbNode::orbWithType(context, TSOrbTypeDualColor, TSOrbColorRed, TSOrbColorGreen);
  for (int i = 0; i < 3; ++i) sink.destroyedOrbOfColor(TSOrbColorGreen);
  // Taken between the third and fourth removal, so index 4 must still hold 0 in it.
  auto snapshot = stats->destroyedOrbs();
  // The orb is red and green but adds one removal only, under red at index 4. Green at index 0
  // therefore stays at 3 and the total is 4, not 5.
  sink.destroyedOrbOfColor(dual->orbColor());

  EXPECT_EQ(stats->orbsDestroyedForColor(0), 3u);
  EXPECT_EQ(stats->orbsDestroyedForColor(4), 1u);
  EXPECT_EQ(stats->totalOrbsDestroyed(), 4u);
  EXPECT_EQ(snapshot[4], 0u) << "a snapshot does not follow later removals";

  // No colour outside 0 to 8 is counted, read or written.
  for (int32_t color : {-1, 9, 1000, INT32_MIN}) {
    // -1 and 9 lie just outside the valid range, and the other two far outside. A read with such a
    // colour gives 0 instead of failing.
    stats->destroyedOrbOfColor(color);
    EXPECT_EQ(stats->orbsDestroyedForColor(color), 0u);
  }
  EXPECT_EQ(stats->totalOrbsDestroyed(), 4u);
}

// A load followed by a save must lose nothing. Every entry has a value of its own, so two swapped
// keys would show up in the final comparison.
TEST_F(Stats, InitializeThenSynchronizeRewritesTheSameRecord) {
  TSValue::ListType colours;
  // Colour 0 gets 10 and colour 8 gets 90, so a shifted index is visible.
  for (int i = 1; i <= 9; ++i) colours.push_back(i * 10);
  TSValue::DictionaryType record{{"TotalPoints", 123456}, {"LastPoints", 789},
                                 {"MaxComboSize", 6},     {"NumberOfGames", 12},
                                 {"NumberOfTurns", 3400}, {"MaxLevel", 9},
                                 {"AverageLevel", 4.25f}, {"OrbsDestroyed", colours}};
  store->setObject("Stats", record);

  auto stats = std::make_shared<TSStatsManager>(store);
  // Needed before synchronize(), which writes the manager's current values: without the load it
  // would replace the record with zeros.
  stats->initialize();
  EXPECT_EQ(stats->totalPoints(), 123456u);
  EXPECT_EQ(stats->numberOfTurns(), 3400u);
  EXPECT_EQ(stats->averageLevel(), 4.25f);
  EXPECT_EQ(stats->orbsDestroyedForColor(8), 90u);
  stats->synchronize();
  EXPECT_EQ(storedStats(*store), record);
}

// Each entry falls back by itself, and usable ones beside it are kept. In the short list case
// MaxLevel 4 survives while {5, 6} is filled up with zeros to nine counts. A list of twelve is cut
// to nine. In the list with odd numbers -1, 1e20 and the text become 0, and the 2 keeps its place
// at index 3. An average of 1e300 does not fit a float and reads as 0.
TEST_F(Stats, DamagedOrPartialRecordsFallBackWithoutCrashing) {
  struct Case {
    const char* what;
    TSValue record;
    uint32_t maxLevel;
    float average;
    std::vector<uint32_t> colours;
  };
  std::vector<uint32_t> zeros(9, 0);
  std::vector<uint32_t> padded{5, 6, 0, 0, 0, 0, 0, 0, 0};
  std::vector<Case> cases{
      {"missing keys", TSValue::DictionaryType{{"TotalPoints", 7}}, 0, 0.0f, zeros},
      {"short colour list",
       TSValue::DictionaryType{{"MaxLevel", 4}, {"OrbsDestroyed", TSValue::ListType{5, 6}}}, 4,
       0.0f, padded},
      {"long colour list and text entries",
       TSValue::DictionaryType{{"OrbsDestroyed", TSValue::ListType(12, TSValue(1))},
                               {"MaxLevel", "ten"},
                               {"AverageLevel", "high"}},
       0, 0.0f, std::vector<uint32_t>(9, 1)},
      {"negative, huge and odd numbers",
       TSValue::DictionaryType{{"MaxLevel", -3},
                               {"AverageLevel", 1e300},
                               {"OrbsDestroyed", TSValue::ListType{-1, 1e20, "x", 2}}},
       0, 0.0f, std::vector<uint32_t>{0, 0, 0, 2, 0, 0, 0, 0, 0}},
      {"colour list of another kind", TSValue::DictionaryType{{"OrbsDestroyed", 17}}, 0, 0.0f,
       zeros},
      {"not a dictionary", TSValue("garbage"), 0, 0.0f, zeros},
  };
  for (const Case& c : cases) {
    // Replaces the store, so a case never sees the record that the case before it wrote back.
    SetUp();
    store->setObject("Stats", c.record);
    auto stats = std::make_shared<TSStatsManager>(store);
    stats->initialize();
    EXPECT_EQ(stats->maxLevel(), c.maxLevel) << c.what;
    EXPECT_EQ(stats->averageLevel(), c.average) << c.what;
    EXPECT_EQ(stats->destroyedOrbs(), c.colours) << c.what;
    // Counts once in all nine places, which would run past the end of a list left at its damaged
    // length.
    for (int32_t color = 0; color < 9; ++color) stats->destroyedOrbOfColor(color);
    stats->endGameWithPoints(10, 2);
    stats->synchronize();
    auto written = storedStats(*store);
    for (const char* key : {"TotalPoints", "LastPoints", "MaxComboSize", "NumberOfGames",
                            "NumberOfTurns", "MaxLevel", "AverageLevel", "OrbsDestroyed"}) {
      // Looks with count(), since operator[] would create the very key that is being tested.
      EXPECT_TRUE(written.count(key)) << c.what << ": " << key << " written back";
    }
    EXPECT_EQ(written["OrbsDestroyed"].listValue().size(), 9u) << c.what;
  }
}

TEST_F(Stats, RecordSurvivesARestartThroughTheSettingsFile) {
  // The process id keeps test processes running at the same time out of each other's folder.
  auto folder =
      std::filesystem::temp_directory_path() / ("tessilo-stats-" + std::to_string(::getpid()));
  // Clears what an aborted earlier run with the same process id may have left.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  auto file = folder / "settings.json";

  auto stats = std::make_shared<TSStatsManager>(std::make_shared<TSJsonSettingsStore>(file));
  stats->initialize();
  stats->addPoints(250);
  stats->addTurn();
  stats->comboOfSize(4);
  stats->destroyedOrbOfColor(TSOrbColorPink);
  // The 250 points here set only the last points. The total of 250 expected below comes from
  // addPoints(), and 500 would mean the game was counted twice.
  stats->endGameWithPoints(250, 2);
  stats->synchronize();

  // A new process: a new store over the same file and a new manager.
  auto restarted = std::make_shared<TSStatsManager>(std::make_shared<TSJsonSettingsStore>(file));
  // The first manager is still alive at this point, so the values can have reached the file only
  // through its synchronize(), not through a destructor.
  restarted->initialize();
  EXPECT_EQ(restarted->totalPoints(), 250u);
  EXPECT_EQ(restarted->numberOfTurns(), 1u);
  EXPECT_EQ(restarted->maxComboSize(), 4u);
  EXPECT_EQ(restarted->orbsDestroyedForColor(TSOrbColorPink), 1u);
  EXPECT_EQ(restarted->numberOfGames(), 1u);
  EXPECT_EQ(restarted->averageLevel(), 2.0f);
  std::filesystem::remove_all(folder);
}

}  // namespace
