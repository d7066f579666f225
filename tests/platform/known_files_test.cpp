// Files of the data folder as a build of 1f14ea7 wrote them (data/known/README.md says how):
// every later build must read the same values from them. Each test reads a copy, since a file
// that does not read is renamed aside.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "model/helpers.h"
#include "platform/gameservice/game_service_database.h"
#include "platform/gameservice/service_client_state.h"
#include "platform/settings/json_settings_store.h"
#include "play/saved_game.h"
#include "services/scores_manager.h"
#include "services/stats_manager.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture object for each test, so each has its own folder_ and nothing a
// test does to its copy reaches another test or the known file.
class KnownFiles : public testing::Test {
 protected:
  // A copy of the known file in a fresh folder.
  fs::path copyOf(const char* name) const {
    // The copy keeps the known file's name. copy_file throws when the target already exists, so a
    // test can copy a given name only once.
    const fs::path to = folder_.path() / name;
    fs::copy_file(fs::path(TESSILO_TEST_DATA) / "known" / name, to);
    return to;
  }
  // Only the file itself in the folder: nothing was kept aside as damaged.
  void expectNothingKeptAside() const {
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder_.path())) ++files;
    EXPECT_EQ(files, 1u);
  }
  TempFolder folder_;
};

TEST_F(KnownFiles, SettingsKeepTheirValuesKindsSavedGameAndProtectedHighScore) {
  auto store = std::make_shared<TSJsonSettingsStore>(copyOf("settings.json"));
  expectNothingKeptAside();

  // The saved game is a single line of text inside the settings, so it is fetched as a string and
  // then parsed. Both steps are asserted because the lines after them dereference the results.
  const std::optional<std::string> line = store->stringForKey(kTSSavedGameKey);
  ASSERT_TRUE(line);
  const auto saved = TSParseSavedGameLine(*line);
  ASSERT_TRUE(saved) << *line;
  EXPECT_EQ(saved->score, 1802u);
  EXPECT_EQ(saved->turn, 3u);
  EXPECT_EQ(saved->orbsDestroyed, 9u);
  EXPECT_EQ(saved->levelNumber, 1u);
  EXPECT_EQ(saved->deviceClass, TSDeviceClassPhone);
  // The board is compared as text, so the order of its twelve entries and their separators have to
  // survive too, not just the set of entries.
  EXPECT_EQ(saved->board,
            "(N:O:?:1:0);(N:Z:?:2:0);(N:O:?:3:0);(N:Y:?:3:1);(N:O:?:3:2);(N:Z:?:4:0);"
            "(N:Y:?:4:1);(N:R:?:5:0);(N:Z:?:2:3);(N:G:?:3:3);(N:Z:?:0:2);(N:Y:?:0:3)");

  // Integers and reals come back as their own kinds.
  const auto firstUse = store->objectForKey("RatingFirstUseDate");
  ASSERT_TRUE(firstUse);
  EXPECT_TRUE(firstUse->isReal());
  // The comparison is exact. Floats of this size are 64 apart, so a value that passed through a
  // float on its way would not match.
  EXPECT_EQ(firstUse->doubleValue(), 820447075.4766197);
  const auto uses = store->objectForKey("RatingUseCount");
  ASSERT_TRUE(uses);
  EXPECT_TRUE(uses->isInteger());
  EXPECT_EQ(uses->integerValue(), 2);
  EXPECT_EQ(store->stringForKey("RatingTrackedApp"), "com.tallowbyte.tessilo");
  const auto tutorial = store->objectForKey("TutorialState");
  ASSERT_TRUE(tutorial && tutorial->isDictionary());
  EXPECT_TRUE((*tutorial)["TUT_00"].boolValue());
  // The argument is true and the expected answer false, so the answer has to come from the stored
  // entry and not from the argument.
  EXPECT_FALSE((*tutorial)["TUT_01"].boolValue(true));
  EXPECT_TRUE((*tutorial)["TUT_12"].boolValue());

  // The managers read their records from the store as the game does.
  auto stats = std::make_shared<TSStatsManager>(store);
  stats->initialize();
  EXPECT_EQ(stats->numberOfGames(), 1u);
  EXPECT_EQ(stats->numberOfTurns(), 20u);
  // The figures of this file agree with each other: 10402 is the 8600 of the last points plus the
  // 1802 of the saved game above.
  EXPECT_EQ(stats->totalPoints(), 10402u);
  EXPECT_EQ(stats->lastPoints(), 8600u);
  EXPECT_EQ(stats->maxComboSize(), 2u);
  EXPECT_EQ(stats->maxLevel(), 1u);
  EXPECT_EQ(stats->averageLevel(), 1.0f);
  // Compared in order and in full, so the four counters that are still zero have to be present as
  // well.
  EXPECT_EQ(stats->destroyedOrbs(), (std::vector<uint32_t>{3, 10, 3, 7, 10, 0, 0, 0, 0}));
  // A second manager on the same store reads the high score, which here equals the last points,
  // 8600.
  EXPECT_EQ(std::make_shared<TSScoresManager>(store)->readScoreFromDefaults(), 8600u);
}

TEST_F(KnownFiles, TheLocalServiceReadsItsPlayerBoardAndAchievements) {
  const auto db = TSGameServiceDatabase::load(copyOf("gameservice.json"));
  expectNothingKeptAside();
  EXPECT_EQ(db.localPlayerID, "L:1");
  EXPECT_FALSE(db.signInDeclined);
  // The count shows that no other player was read. The at() lookups below throw on a missing key,
  // which GoogleTest reports as a failure of this test.
  ASSERT_EQ(db.players.size(), 1u);
  EXPECT_EQ(db.players.at("L:1").alias, "Dana");
  EXPECT_TRUE(db.players.at("L:1").friends.empty());
  EXPECT_EQ(db.leaderboards.at("TS_HIGHSCORE").at("L:1"), 8600);
  const auto& progress = db.achievements.at("L:1");
  EXPECT_EQ(progress.size(), 13u);
  EXPECT_EQ(progress.at("PLAY_N1_GAMES"), 0.6666666828095913);
  // The stored numbers carry float rounding: this one is 100 times the float nearest to 0.002. It
  // has to come back with all its digits, and a plain 0.2 would not be equal.
  EXPECT_EQ(progress.at("N_RED_ORBS_DESTROYED"), 0.20000000949949026);
  // An achievement without progress is an entry of its own with the value 0, not a missing key.
  EXPECT_EQ(progress.at("N_PINK_ORBS_DESTROYED"), 0.0);
  EXPECT_TRUE(db.challenges.empty());
}

TEST_F(KnownFiles, TheNetworkClientReadsItsAccountAndOutboxInOrder) {
  const auto state = TSServiceClientState::load(copyOf("service-client.json"));
  expectNothingKeptAside();
  EXPECT_EQ(state.serviceURL, "http://127.0.0.1:33143");
  EXPECT_EQ(state.playerID, "P2ced4fd52575512d");
  EXPECT_EQ(state.token, "87d1873f33bc78a19d01abbf00ef10381a8f675fdecb81b2e750eabbec24a23d");
  EXPECT_EQ(state.alias, "Cy");
  EXPECT_EQ(state.friendCode, "G9UWU888");
  EXPECT_EQ(state.lastChallengeShown, 0);
  // The acknowledged best is kept by request path and apart from the outbox: 1516 is acknowledged
  // here while a score of 14516 for the same path still waits below.
  EXPECT_EQ(state.acknowledgedBest,
            (std::map<std::string, int64_t>{{"/v1/leaderboards/TS_HIGHSCORE/scores", 1516}}));
  const struct {
    const char* key;
    const char* kind;
    const char* path;
    const char* bodyStart;
  } outbox[] = {
      {"c31590156464a891a01bca7c2949faeae", "achievements", "/v1/achievements",
       R"({"achievements":[{"identifier":"N1_TOTAL_ORBS_DESTROYED","percent":0.5400000140070915},)"},
      {"ca0a7f488aa017a9b7201ede5f5326d1c", "score", "/v1/leaderboards/TS_HIGHSCORE/scores",
       R"({"value":14516})"},
      {"cabd035939a8033340b63d6af6975e7b5", "achievements", "/v1/achievements",
       R"({"achievements":[{"identifier":"PLAY_N1_GAMES","percent":1.3333333656191826},)"},
  };
  // Has to stop the test on a difference, because the loop runs over the loaded outbox and uses
  // the same index in the expected array. Comparing index by index also checks the order of the
  // entries.
  ASSERT_EQ(state.outbox.size(), std::size(outbox));
  for (size_t i = 0; i < state.outbox.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(state.outbox[i].key, outbox[i].key);
    EXPECT_EQ(state.outbox[i].kind, outbox[i].kind);
    EXPECT_EQ(state.outbox[i].path, outbox[i].path);
    // Only the start of each body is compared, which for the achievement lists is their first
    // entry. The score's expected text is already a complete JSON object.
    EXPECT_TRUE(state.outbox[i].body.starts_with(outbox[i].bodyStart)) << state.outbox[i].body;
  }
}

}  // namespace
