// How long a replay may run: a recording is held to the length of the game it claims, so a few
// bytes cannot buy hours of frames. Every replay (the simulator, the game's replay view, the
// server's verifier) checks a recording with these limits before its first frame.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "replay/recording.h"

/// What a recording holds, counted without playing it.
struct TSRecordingLength {
  uint64_t frames = 0;
  uint32_t turns = 0;           ///< checkpoints and the game over: the turns the game claims
  uint64_t longestStretch = 0;  ///< the most frames between two turns (or the start and end)
  bool goesOnAfterGameOver = false;
};

/// The frames a game may take: a stretch before the first turn, two minutes a turn, at the
/// fastest display the game runs on; never more than six hours at 60 Hz in all.
struct TSReplayLimits {
  double baseSeconds = 300;
  double secondsPerTurn = 120;
  double framesPerSecond = 480;
  uint64_t maxFrames = 60ull * 60 * 60 * 6;
};

TSRecordingLength TSMeasureRecording(const TSRecording& recording);

/// The most frames a game of `turns` turns may take.
uint64_t TSFramesAllowed(uint32_t turns, const TSReplayLimits& limits = {});

/// Why the recording runs beyond the game it claims, or nothing when it does not.
std::optional<std::string> TSRecordingBeyondItsGame(const TSRecording& recording,
                                                    const TSReplayLimits& limits = {});
