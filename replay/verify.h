// Verifying a recording headless: the game's own scene plays it again and every checkpoint must
// match. This is what a server links (library tessilo_replay) to check a submitted score.
//
// Each call plays in a game context of its own (store, random source, clock, managers, device
// class, image sizes) and touches nothing of the caller's, so calls on several threads run at
// once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// Limits of one verification.
struct TSReplayVerifyOptions {
  /// Recordings with more frames are refused before they are played (six hours at 60 Hz).
  uint64_t maxFrames = 60ull * 60 * 60 * 6;
};

/// What replaying a recording found.
struct TSReplayVerdict {
  /// The recording read, every checkpoint matched and the game ended with its recorded score.
  bool ok = false;
  /// The score and turn the replayed scene reached (at game over when ok).
  uint32_t finalScore = 0;
  uint32_t turnCount = 0;
  /// Set when the replay left the recording: the turn of the first checkpoint that differed.
  std::optional<uint32_t> failingTurn;
  /// Empty when ok; else why not, in a sentence ("checkpoint of turn 12 differs: ...").
  std::string reason;
  /// Whether the replayed game reached game over.
  bool gameOver = false;
  /// Seconds of game time replayed.
  double gameSeconds = 0;
};

/// Replays the recording's bytes and checks it.
TSReplayVerdict TSVerifyRecording(std::string_view bytes,
                                  const TSReplayVerifyOptions& options = {});
