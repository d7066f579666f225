// The states of a game scene. Declared with the model because orbs and the board react to them.
#pragma once

#include <cstdint>

/// A scene's turn state.
enum TSGameState : int32_t {
  TSGameStateNone = -1,
  TSGameStateBeginning = 0,
  TSGameStateSpawning = 1,
  TSGameStateFalling = 2,
  TSGameStateMatching = 3,  // resting: waiting for the player
  TSGameStateMutating = 4,
  TSGameStateRemoving = 5,
  TSGameStateBombing = 6,
  TSGameStateGameOver = 7,
};
