// The seed of a player's game.
#include "online/game_seed.h"

namespace {

// FNV-1a over the ID and the number, then a finishing mix so every input bit reaches the low
// half.
uint32_t playerGameHash(std::string_view playerID, uint32_t game) {
  uint64_t h = 14695981039346656037ull;
  auto add = [&h](unsigned char byte) { h = (h ^ byte) * 1099511628211ull; };
  for (char c : std::string_view("tessilo game")) add(static_cast<unsigned char>(c));
  for (char c : playerID) add(static_cast<unsigned char>(c));
  add(0);
  for (int i = 0; i < 4; ++i) add(static_cast<unsigned char>(game >> (8 * i)));
  h ^= h >> 30;
  h *= 0xbf58476d1ce4e5b9ull;
  h ^= h >> 27;
  h *= 0x94d049bb133111ebull;
  h ^= h >> 31;
  return static_cast<uint32_t>(h);
}

}  // namespace

uint64_t TSPlayerGameSeed(std::string_view playerID, uint32_t game) {
  return (static_cast<uint64_t>(game) << 32) | playerGameHash(playerID, game);
}

std::optional<uint32_t> TSPlayerGameOfSeed(uint64_t seed, std::string_view playerID) {
  const auto game = static_cast<uint32_t>(seed >> 32);
  if (game == 0 || playerID.empty() || TSPlayerGameSeed(playerID, game) != seed)
    return std::nullopt;
  return game;
}
