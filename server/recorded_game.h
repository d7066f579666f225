// Whose game a submitted recording is: its first segment's seed, made from the player's ID and
// a game number, names both.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// The player's game number the recording is; nothing when it is unreadable or not theirs.
std::optional<uint32_t> TSRecordedPlayerGame(std::string_view recording,
                                             const std::string& playerID);
