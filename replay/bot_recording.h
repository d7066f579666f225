// A game of the headless bot, recorded as it is played: recordings for the determinism test,
// the replay benchmark and the simulator's checks. The game runs in the caller's context with a
// random source seeded here.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "play/scene_observer.h"
#include "services/game_context.h"

/// What a recorded bot game left.
struct TSBotRecording {
  std::string bytes;   ///< the recording
  uint32_t score = 0;  ///< where the game stood at its end or its cut
  uint32_t turn = 0;
  bool gameOver = false;
  double sceneSeconds = 0;
};

class TSHeadlessDriver;

/// Makes a listener of the scene's events for the driver that plays the game.
using TSObserverMaker =
    std::function<std::shared_ptr<TSGameSceneObserver>(const TSHeadlessDriver&)>;

/// Plays one game with the bot from `seed` until game over or `maxSeconds` of scene time,
/// recording it; the observer made by `makeObserver` (if given) hears the scene's events.
TSBotRecording TSRecordBotGame(const TSGameContext& context, uint64_t seed, double maxSeconds,
                               const TSObserverMaker& makeObserver = {});
