// Whose game a submitted recording is: its first segment's seed, made from the player's ID and
// a game number, names both. Read before the recording is queued, with the CPU time its
// verification may take.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// A recording's claim: the player's game number and the CPU seconds its verification may take.
struct TSRecordedGame {
  uint32_t game = 0;
  double verifySeconds = 0;
};

/// The player's game the recording is; nothing when it is unreadable or not theirs.
std::optional<TSRecordedGame> TSRecordedPlayerGame(std::string_view recording,
                                                   const std::string& playerID);
