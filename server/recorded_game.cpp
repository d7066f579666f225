// Reading a recording's claim of whose game it is.
#include "server/recorded_game.h"

#include "online/game_seed.h"
#include "replay/recording.h"
#include "replay/verify.h"

std::optional<TSRecordedGame> TSRecordedPlayerGame(std::string_view recording,
                                                   const std::string& playerID) {
  const TSRecordingReadResult read = TSReadRecording(recording);
  if (!read.recording || read.recording->segments.empty()) return std::nullopt;
  // A restored game's later segments go on from the first one's saved lines; the first holds
  // the game's own seed.
  const auto game = TSPlayerGameOfSeed(read.recording->segments.front().header.seed, playerID);
  if (!game) return std::nullopt;
  return TSRecordedGame{*game, TSVerifyBudgetSeconds(*read.recording)};
}
