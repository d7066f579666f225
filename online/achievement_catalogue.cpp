// The texts of the achievements. The goals written into them are those the game checks; a
// test holds the two together.
#include "online/achievement_catalogue.h"

namespace {

constexpr TSAchievementCatalogueEntry kCatalogue[] = {
    {"N1_TOTAL_ORBS_DESTROYED", "Orb Crusher", "Destroy 15,000 orbs over all your games."},
    {"N2_TOTAL_ORBS_DESTROYED", "Orb Annihilator", "Destroy 35,000 orbs over all your games."},
    {"N_ORBS_AT_ONCE", "Clean Sweep", "Destroy 35 orbs in a single move."},
    {"N1_SCORE_IN_ONE_GAME", "High Flyer", "Score 75,000 points in one game."},
    {"N2_SCORE_IN_ONE_GAME", "Sky High", "Score 150,000 points in one game."},
    {"N1_COMBO", "Chain Reaction", "Chain 7 matches in one move."},
    {"N2_COMBO", "Domino Master", "Chain 8 matches in one move."},
    {"REACH_LEVEL_N", "Top Floor", "Reach level 10."},
    {"AVOID_BLACKS_FOR_N_LEVELS", "Clean Hands",
     "Reach level 4 without destroying a single black orb."},
    {"LOOSE_IN_N_MOVES", "Quick Exit", "Lose a game within 8 moves."},
    {"PLAY_N1_GAMES", "Regular", "Play 150 games."},
    {"PLAY_N2_GAMES", "Devoted", "Play 300 games."},
    {"N_GREEN_ORBS_DESTROYED", "Green Harvest", "Destroy 6,000 green orbs."},
    {"N_YELLOW_ORBS_DESTROYED", "Yellow Harvest", "Destroy 6,000 yellow orbs."},
    {"N_BRONZE_ORBS_DESTROYED", "Bronze Harvest", "Destroy 6,000 bronze orbs."},
    {"N_ORANGE_ORBS_DESTROYED", "Orange Harvest", "Destroy 5,000 orange orbs."},
    {"N_RED_ORBS_DESTROYED", "Red Harvest", "Destroy 5,000 red orbs."},
    {"N_LIGHT_BLUE_ORBS_DESTROYED", "Sky Blue Harvest", "Destroy 4,000 light blue orbs."},
    {"N_NAVY_BLUE_ORBS_DESTROYED", "Navy Harvest", "Destroy 4,000 navy blue orbs."},
    {"N_PINK_ORBS_DESTROYED", "Pink Harvest", "Destroy 2,000 pink orbs."},
    {"N_RARE_ORBS_DESTROYED", "Rare Finds", "Destroy 200 black orbs."},
    {"CLEAR_BOARD", "Clean Slate", "Empty the board completely."},
};

}  // namespace

std::span<const TSAchievementCatalogueEntry> TSAchievementCatalogue() {
  return kCatalogue;
}
