// The achievements. The goals written into the descriptions are those of the goal fields; a
// test holds the two together.
#include "online/achievement_catalogue.h"

namespace {

// Holds the achievements as one constant table and hands it out as a read-only span. An entry
// gives an identifier, a title, the text for the player and the kind of goal, then the goal's
// number and, for colour goals, the colour. That colour follows TSOrbColor, so 0 is green and 8 is
// the rare colour, which the texts call black. For example, AvoidColor with 4 and 8 asks for level
// 4 without destroying a black orb. ClearBoard needs neither value and leaves both to the entry
// type's defaults. The goal numbers are repeated in the texts, so change both together.
constexpr TSAchievementCatalogueEntry kCatalogue[] = {
    {"N1_TOTAL_ORBS_DESTROYED", "Orb Crusher", "Destroy 15,000 orbs over all your games.",
     TSAchievementGoal::TotalOrbs, 15000},
    {"N2_TOTAL_ORBS_DESTROYED", "Orb Annihilator", "Destroy 35,000 orbs over all your games.",
     TSAchievementGoal::TotalOrbs, 35000},
    {"N_ORBS_AT_ONCE", "Clean Sweep", "Destroy 35 orbs in a single move.",
     TSAchievementGoal::OrbsAtOnce, 35},
    {"N1_SCORE_IN_ONE_GAME", "High Flyer", "Score 75,000 points in one game.",
     TSAchievementGoal::ScoreInOneGame, 75000},
    {"N2_SCORE_IN_ONE_GAME", "Sky High", "Score 150,000 points in one game.",
     TSAchievementGoal::ScoreInOneGame, 150000},
    {"N1_COMBO", "Chain Reaction", "Chain 7 matches in one move.", TSAchievementGoal::Combo, 7},
    {"N2_COMBO", "Domino Master", "Chain 8 matches in one move.", TSAchievementGoal::Combo, 8},
    {"REACH_LEVEL_N", "Top Floor", "Reach level 10.", TSAchievementGoal::ReachLevel, 10},
    {"AVOID_BLACKS_FOR_N_LEVELS", "Clean Hands",
     "Reach level 4 without destroying a single black orb.", TSAchievementGoal::AvoidColor, 4, 8},
    {"LOOSE_IN_N_MOVES", "Quick Exit", "Lose a game within 8 moves.",
     TSAchievementGoal::LoseWithinMoves, 8},
    {"PLAY_N1_GAMES", "Regular", "Play 150 games.", TSAchievementGoal::PlayGames, 150},
    {"PLAY_N2_GAMES", "Devoted", "Play 300 games.", TSAchievementGoal::PlayGames, 300},
    {"N_GREEN_ORBS_DESTROYED", "Green Harvest", "Destroy 6,000 green orbs.",
     TSAchievementGoal::ColorOrbs, 6000, 0},
    {"N_YELLOW_ORBS_DESTROYED", "Yellow Harvest", "Destroy 6,000 yellow orbs.",
     TSAchievementGoal::ColorOrbs, 6000, 1},
    {"N_BRONZE_ORBS_DESTROYED", "Bronze Harvest", "Destroy 6,000 bronze orbs.",
     TSAchievementGoal::ColorOrbs, 6000, 2},
    {"N_ORANGE_ORBS_DESTROYED", "Orange Harvest", "Destroy 5,000 orange orbs.",
     TSAchievementGoal::ColorOrbs, 5000, 3},
    {"N_RED_ORBS_DESTROYED", "Red Harvest", "Destroy 5,000 red orbs.", TSAchievementGoal::ColorOrbs,
     5000, 4},
    {"N_LIGHT_BLUE_ORBS_DESTROYED", "Sky Blue Harvest", "Destroy 4,000 light blue orbs.",
     TSAchievementGoal::ColorOrbs, 4000, 5},
    {"N_NAVY_BLUE_ORBS_DESTROYED", "Navy Harvest", "Destroy 4,000 navy blue orbs.",
     TSAchievementGoal::ColorOrbs, 4000, 6},
    {"N_PINK_ORBS_DESTROYED", "Pink Harvest", "Destroy 2,000 pink orbs.",
     TSAchievementGoal::ColorOrbs, 2000, 7},
    {"N_RARE_ORBS_DESTROYED", "Rare Finds", "Destroy 200 black orbs.", TSAchievementGoal::ColorOrbs,
     200, 8},
    {"CLEAR_BOARD", "Clean Slate", "Empty the board completely.", TSAchievementGoal::ClearBoard},
};

}  // namespace

// The span points into the constant table and copies nothing, so it stays valid for the whole run
// and callers need not free it. Entries come in the order written above.
std::span<const TSAchievementCatalogueEntry> TSAchievementCatalogue() {
  return kCatalogue;
}
