// The catalogue's texts.
#include "server/achievement_catalogue.h"

#include <algorithm>

// Keeps the achievement texts in one table and tells whether an identifier is in it. The table is
// built on the first call and lives until the program ends, so callers may hold on to the
// reference. C++ makes that first build thread-safe, so several threads may call at once. The
// lookup scans this same table, so a new row is enough to make an identifier known.
const std::vector<TSCatalogueEntry>& TSAchievementCatalogue() {
  // Identifiers are compared exactly as spelled here, so respelling one makes the old form
  // unknown.
  static const std::vector<TSCatalogueEntry> kCatalogue = {
      {"N1_TOTAL_ORBS_DESTROYED", "Orb Breaker", "Destroy 15,000 orbs in total"},
      {"N2_TOTAL_ORBS_DESTROYED", "Orb Crusher", "Destroy 35,000 orbs in total"},
      {"N_ORBS_AT_ONCE", "Landslide", "Destroy 35 orbs in one move"},
      {"N1_SCORE_IN_ONE_GAME", "High Roller", "Score 75,000 points in one game"},
      {"N2_SCORE_IN_ONE_GAME", "Top Scorer", "Score 150,000 points in one game"},
      {"N1_COMBO", "Chain Reaction", "Chain 7 matches in one move"},
      {"N2_COMBO", "Chain Master", "Chain 8 matches in one move"},
      {"REACH_LEVEL_N", "Climber", "Reach level 10"},
      {"AVOID_BLACKS_FOR_N_LEVELS", "Clean Hands", "Reach level 4 without destroying a black orb"},
      {"LOOSE_IN_N_MOVES", "Quick Exit", "Lose a game within 8 moves"},
      {"PLAY_N1_GAMES", "Regular", "Play 150 games"},
      {"PLAY_N2_GAMES", "Devoted", "Play 300 games"},
      {"N_GREEN_ORBS_DESTROYED", "Green Thumb", "Destroy 6,000 green orbs"},
      {"N_YELLOW_ORBS_DESTROYED", "Sunshine", "Destroy 6,000 yellow orbs"},
      {"N_BRONZE_ORBS_DESTROYED", "Bronze Age", "Destroy 6,000 bronze orbs"},
      {"N_ORANGE_ORBS_DESTROYED", "Citrus", "Destroy 5,000 orange orbs"},
      {"N_RED_ORBS_DESTROYED", "Seeing Red", "Destroy 5,000 red orbs"},
      {"N_LIGHT_BLUE_ORBS_DESTROYED", "Clear Skies", "Destroy 4,000 light blue orbs"},
      {"N_NAVY_BLUE_ORBS_DESTROYED", "Deep Sea", "Destroy 4,000 navy blue orbs"},
      {"N_PINK_ORBS_DESTROYED", "Pretty in Pink", "Destroy 2,000 pink orbs"},
      {"N_RARE_ORBS_DESTROYED", "Collector", "Destroy 200 rare orbs"},
      {"CLEAR_BOARD", "Clean Slate", "Empty the board completely"},
  };
  return kCatalogue;
}

// Compares whole strings, case included: "CLEAR_BOARD" matches the last row, while "clear_board"
// or an empty string runs through all 22 and gives false.
bool TSIsKnownAchievement(const std::string& identifier) {
  const auto& all = TSAchievementCatalogue();
  return std::any_of(all.begin(), all.end(),
                     [&](const TSCatalogueEntry& e) { return e.identifier == identifier; });
}
