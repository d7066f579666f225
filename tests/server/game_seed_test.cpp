// A player's game seeds: each names its player and game number, and no other player's.
#include <gtest/gtest.h>

#include <string>

#include "online/game_seed.h"

TEST(GameSeed, ASeedNamesItsPlayerAndGameAndNoOther) {
  const std::string ana = "3f9a0c1d2e4b5a6978c0d1e2f3a4b5c6";
  const std::string bo = "3f9a0c1d2e4b5a6978c0d1e2f3a4b5c7";  // one letter apart
  for (uint32_t game : {1u, 2u, 77u, 0xFFFFFFFFu}) {
    const uint64_t seed = TSPlayerGameSeed(ana, game);
    EXPECT_EQ(TSPlayerGameOfSeed(seed, ana), game);
    EXPECT_EQ(TSPlayerGameOfSeed(seed, bo), std::nullopt) << game;
    EXPECT_NE(TSPlayerGameSeed(bo, game), seed);
  }
  // Another number under the same hash, the run seeds of the simulator, an empty ID.
  const uint64_t first = TSPlayerGameSeed(ana, 1);
  const struct {
    uint64_t seed;
    std::string player;
  } refused[] = {
      {first + (1ull << 32), ana}, {first & 0xFFFFFFFFu, ana}, {1, ana}, {5, ana}, {first, ""}};
  for (const auto& r : refused)
    EXPECT_EQ(TSPlayerGameOfSeed(r.seed, r.player), std::nullopt) << r.seed;
}
