// The online service's catalogue against the game's own achievements: the same 22, in the
// same order, each with a title of its own and its goal written into its description.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "online/achievement_catalogue.h"
#include "platform/gameservice/local_game_service.h"
#include "services_fixture.h"

namespace {

// The goal an achievement checks, as the catalogue writes it ("15,000"), or empty for none.
std::string goalOf(const TSAchievement& a) {
  uint32_t goal = 0;
  // A cast to the wrong type gives null and leaves `goal` alone, so an achievement of none of
  // these types ends with 0, which stands for no goal.
  if (auto* x = dynamic_cast<const TSTotalDestroyedOrbsAchievement*>(&a)) goal = x->number();
  if (auto* x = dynamic_cast<const TSOrbsDestroyedAtOnceAchievement*>(&a)) goal = x->number();
  if (auto* x = dynamic_cast<const TSDestroyedColorsAchievement*>(&a)) goal = x->number();
  if (auto* x = dynamic_cast<const TSScoreInOneGameAchievement*>(&a)) goal = x->score();
  if (auto* x = dynamic_cast<const TSReachLevelAchievement*>(&a)) goal = x->level();
  if (auto* x = dynamic_cast<const TSAvoidOrbsAchievement*>(&a)) goal = x->beforeLevel();
  if (auto* x = dynamic_cast<const TSLooseInMovesAchievement*>(&a)) goal = x->targetMoves();
  if (auto* x = dynamic_cast<const TSPlayGamesAchievement*>(&a)) goal = x->numberOfGames();
  if (auto* x = dynamic_cast<const TSComboAchievement*>(&a)) goal = x->comboLevel();
  if (goal == 0) return {};
  const std::string digits = std::to_string(goal);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits still to come are a multiple of three: in 15000 that is at
    // i = 2, with 3 left, giving "15,000". The test for i > 0 keeps 100 from becoming ",100".
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

// A title that reads like the identifier ("N1 total orbs destroyed") was made from it.
bool madeFromIdentifier(std::string title, std::string identifier) {
  // Underscores become spaces and both texts go to lower case, so "N1_total_orbs_destroyed" equals
  // the title "N1 total orbs destroyed".
  for (auto& c : identifier) c = c == '_' ? ' ' : static_cast<char>(std::tolower(c));
  for (auto& c : title) c = static_cast<char>(std::tolower(c));
  return title == identifier;
}

// The text holds the number as a word of its own ("Reach level 10." but not "level 100").
bool writesNumber(const std::string& text, const std::string& number) {
  // The leading space keeps "10" from matching inside "110". After a match that runs on into more
  // digits the search resumes one character later, so "level 100, then 10" still counts.
  for (auto at = text.find(" " + number); at != std::string::npos;
       at = text.find(" " + number, at + 1)) {
    const size_t end = at + 1 + number.size();
    if (end == text.size() || !std::isdigit(static_cast<unsigned char>(text[end]))) return true;
  }
  return false;
}

}  // namespace

TEST_F(ServicesTest, TheCatalogueDescribesEveryAchievementWithItsGoal) {
  auto manager = std::make_shared<TSAchievementsManager>();
  manager->initialize();
  const auto& game = manager->achievements();
  const auto catalogue = TSAchievementCatalogue();
  ASSERT_EQ(game.size(), 22u);
  // Entries are paired by index below, so unequal sizes have to end the test before the loop reads
  // past the end.
  ASSERT_EQ(catalogue.size(), game.size());
  std::set<std::string> titles;
  for (size_t i = 0; i < game.size(); ++i) {
    const auto& entry = catalogue[i];
    SCOPED_TRACE(entry.identifier);
    EXPECT_EQ(entry.identifier, game[i]->name());
    EXPECT_FALSE(std::string(entry.title).empty());
    EXPECT_FALSE(madeFromIdentifier(entry.title, entry.identifier));
    // insert reports false in `second` when the set already holds the title.
    EXPECT_TRUE(titles.insert(entry.title).second) << "titles differ";
    const std::string goal = goalOf(*game[i]);
    const std::string description = entry.description;
    if (!goal.empty()) {
      EXPECT_TRUE(writesNumber(description, goal)) << description;
    }
  }
}

TEST_F(ServicesTest, TheLocalServiceServesTheCatalogue) {
  auto folder = std::filesystem::temp_directory_path() / "tessilo-catalogue-test";
  // Clears what an interrupted run may have left, so the service starts without an old file.
  std::filesystem::remove_all(folder);
  auto service = TSLocalGameService::create(folder / "gameservice.json", answers);
  std::vector<TSAchievementDescription> served;
  bool answered = false;
  // The callback writes to locals by reference, so the queue must be drained while they are still
  // in scope.
  service->loadAchievementDescriptions([&](auto descriptions, auto error) {
    answered = !error;
    served = std::move(descriptions);
  });
  EXPECT_FALSE(answered) << "answers come later, on the main queue";
  drainQueue();
  ASSERT_TRUE(answered);
  ASSERT_EQ(served.size(), TSAchievementCatalogue().size());
  // The first and last entries are compared, which also shows a list served in reverse.
  EXPECT_EQ(served.front().title, TSAchievementCatalogue().front().title);
  EXPECT_EQ(served.back().description, TSAchievementCatalogue().back().description);

  service->setMode(TSLocalGameServiceFailing);
  // `answered` is still true and `served` still full from the first call, so the checks below pass
  // only if this callback ran, with an error and an empty list.
  service->loadAchievementDescriptions([&](auto descriptions, auto error) {
    answered = !error;
    served = std::move(descriptions);
  });
  drainQueue();
  EXPECT_FALSE(answered);
  EXPECT_TRUE(served.empty());
  std::filesystem::remove_all(folder);
}
