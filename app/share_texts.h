// The texts the screens post: the main menu's invitation, the game-over view's boast and a
// leaderboard row's game to watch.
#pragma once

#include <cstdint>
#include <string>

/// The main menu's Twitter invitation.
std::string TSMenuTwitterText();
/// The main menu's Facebook invitation.
std::string TSMenuFacebookText();
/// The game-over view's Twitter text for a score.
std::string TSGameOverTwitterText(uint32_t score);
/// The game-over view's Facebook text for a score.
std::string TSGameOverFacebookText(uint32_t score);
/// The Twitter text of a leaderboard entry's game to watch: the player's own, or `alias`'s.
std::string TSWatchTwitterText(const std::string& alias, uint32_t score, bool own);
/// The Facebook text of a leaderboard entry's game to watch.
std::string TSWatchFacebookText(const std::string& alias, uint32_t score, bool own);
