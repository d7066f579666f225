// The catalogue of the game's 22 achievements: identifier, title, description and the goal the
// game checks, in the game's order. Plain data on the standard library alone, so that the game
// and every service (the local one, a server) take the same list.
#pragma once

#include <cstdint>
#include <span>

/// What an achievement asks of the player.
enum class TSAchievementGoal {
  TotalOrbs,        ///< destroy `number` orbs over all games
  OrbsAtOnce,       ///< destroy `number` orbs in one move
  ScoreInOneGame,   ///< score `number` points in one game
  Combo,            ///< chain `number` matches in one move
  ReachLevel,       ///< reach level `number`
  AvoidColor,       ///< reach level `number` without destroying an orb of `color`
  LoseWithinMoves,  ///< lose a game within `number` moves
  PlayGames,        ///< play `number` games
  ColorOrbs,        ///< destroy `number` orbs of `color` over all games
  ClearBoard,       ///< empty the board
};

/// One achievement as the service describes it.
struct TSAchievementCatalogueEntry {
  const char* identifier;
  const char* title;
  const char* description;
  TSAchievementGoal goal;
  uint32_t number = 0;
  int32_t color = 0;
};

/// Every achievement of the game, in the game's order.
std::span<const TSAchievementCatalogueEntry> TSAchievementCatalogue();
