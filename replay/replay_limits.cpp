// Counting a recording's frames and turns, and the limits a replay holds it to.
#include "replay/replay_limits.h"

#include <algorithm>
#include <cmath>

TSRecordingLength TSMeasureRecording(const TSRecording& recording) {
  TSRecordingLength length;
  bool ended = false;
  // Not reset between segments: frames at the end of one and the start of the next count as one
  // stretch without a turn.
  uint64_t stretch = 0;
  for (const auto& segment : recording.segments) {
    for (const auto& e : segment.events) {
      // Tested before the event is looked at, so the game over itself does not count, but any
      // event after it does, even one that is not a frame.
      if (ended) length.goesOnAfterGameOver = true;
      if (e.kind == TSRecordingEvent::Frame) {
        length.frames += e.count;  // runs are at most 2^40 each: no overflow in any file
        stretch += e.count;
        length.longestStretch = std::max(length.longestStretch, stretch);
      } else if (e.kind == TSRecordingEvent::Checkpoint || e.kind == TSRecordingEvent::GameOver) {
        ++length.turns;
        stretch = 0;
        if (e.kind == TSRecordingEvent::GameOver) ended = true;
      }
    }
    // A later segment is the game restored: a game that ended has none.
    if (ended && &segment != &recording.segments.back()) length.goesOnAfterGameOver = true;
  }
  return length;
}

// With the default limits one turn allows (300 + 120) * 480 = 201600 frames, and from 20 turns on
// the cap of 1296000 holds.
uint64_t TSFramesAllowed(uint32_t turns, const TSReplayLimits& limits) {
  const double seconds = limits.baseSeconds + limits.secondsPerTurn * static_cast<double>(turns);
  const double frames = std::floor(seconds * limits.framesPerSecond);
  // Compared as doubles before the cast, because converting a value too large for the integer type
  // is undefined.
  return frames >= static_cast<double>(limits.maxFrames) ? limits.maxFrames
                                                         : static_cast<uint64_t>(frames);
}

std::optional<std::string> TSRecordingBeyondItsGame(const TSRecording& recording,
                                                    const TSReplayLimits& limits) {
  const TSRecordingLength length = TSMeasureRecording(recording);
  if (length.goesOnAfterGameOver) return "the recording goes on after its game ended";
  const uint64_t allowed = TSFramesAllowed(length.turns, limits);
  if (length.frames > allowed)
    return "the recording runs " + std::to_string(length.frames) + " frames; a game of " +
           std::to_string(length.turns) + " turns takes at most " + std::to_string(allowed);
  // The longest stretch is held to the allowance of a one-turn game, base time included, so a
  // recording with many turns cannot spend its whole allowance between two of them.
  const uint64_t perTurn = TSFramesAllowed(1, limits);
  if (length.longestStretch > perTurn)
    return "the recording runs " + std::to_string(length.longestStretch) +
           " frames without a turn; a turn takes at most " + std::to_string(perTurn);
  return std::nullopt;
}
