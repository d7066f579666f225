// Verifying a recording headless: the game's own scene plays it again and every checkpoint must
// match. This is what a server links (library tessilo_replay) to check a submitted score.
//
// Each call plays in a game context of its own (store, random source, clock, managers, device
// class, image sizes) and touches nothing of the caller's, so calls on several threads run at
// once.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "replay/replay_limits.h"

/// Limits of one verification.
struct TSReplayVerifyOptions {
  /// Recordings that run beyond the game they claim are refused before they are played.
  TSReplayLimits limits;
  /// CPU time the replay may take: a base and an allowance per frame of the recording (some
  /// forty times what a frame costs in a release build), counted on the calling thread.
  double cpuSeconds = 2;
  double cpuSecondsPerFrame = 0.001;
  /// Set by another thread to stop the replay at its next frames (a server that stops).
  const std::atomic<bool>* cancel = nullptr;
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
  /// CPU seconds the replay took on the calling thread.
  double cpuSeconds = 0;
};

struct TSRecording;

/// The CPU seconds a verification of the recording may take under these options.
double TSVerifyBudgetSeconds(const TSRecording& recording,
                             const TSReplayVerifyOptions& options = {});

/// Replays the recording's bytes and checks it.
TSReplayVerdict TSVerifyRecording(std::string_view bytes,
                                  const TSReplayVerifyOptions& options = {});
