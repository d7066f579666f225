// The seed of a signed-in player's game: the game number in the high half, a hash of the
// player's ID and that number in the low half. A recording holds its game's seed and the seed
// decides every orb, so a recording shows whose game it is and which of theirs; the service
// counts each of a player's game numbers once. The hash keeps nothing secret: it only makes one
// player's game no game of another's.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

/// The seed of the player's game `game` (from 1).
uint64_t TSPlayerGameSeed(std::string_view playerID, uint32_t game);

/// The game number a seed holds when it is one of this player's games; nothing otherwise.
std::optional<uint32_t> TSPlayerGameOfSeed(uint64_t seed, std::string_view playerID);
