// The texts the screens post: the main menu's invitation and the game-over view's boast.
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
