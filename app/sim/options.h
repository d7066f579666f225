// The simulator's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

/// What the command line asked for.
struct TSSimOptions {
  bool tablet = false;
  uint64_t seed = 1;
  std::optional<std::string> dataDir;
  std::optional<std::string> savedGame;  // the five fields, without the digest
  bool tutorial = true;
  std::optional<uint32_t> autoplayGames;
  std::optional<std::string> scriptPath;  // none or "-" for standard input
  std::optional<std::string> recordPath;  // --record FILE
  std::optional<std::string> replayPath;  // --replay FILE
  std::optional<std::string> serviceURL;  // play signed in to this service
  std::string signInName = "Simulator";   // the name typed at a first sign-in
  std::vector<std::string> friendCodes;   // friends added once signed in
  bool challengeFriends = false;          // challenge them to the best score at the end
  /// Play the service's daily game: of the day given ("YYYYMMDD"), or of its today when empty.
  std::optional<std::string> dailyDay;
  // --player-game ID:N: the games are this player's games N, N+1, ... (seeded so a service
  // counts them as that player's) instead of the run's seed, seed + 1, ...
  std::optional<std::pair<std::string, uint32_t>> playerGame;
};

/// The options, or an error text for a bad command line.
struct TSSimOptionsResult {
  TSSimOptions options;
  std::optional<std::string> error;
};

/// Reads the arguments after the program name.
TSSimOptionsResult TSParseSimOptions(const std::vector<std::string>& args);

/// The usage text.
const char* TSSimUsage();
