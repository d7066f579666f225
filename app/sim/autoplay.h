// The simulator's autoplay: the headless bot plays whole games to game over while every frame
// is checked against the invariants that must always hold.
#pragma once

#include <cstdint>

class TSSimulator;

/// Plays `games` games and prints an end line per game and a summary; the exit status (3, with
/// the seed on standard error, when an invariant breaks).
int TSRunAutoplay(TSSimulator& simulator, uint32_t games);
