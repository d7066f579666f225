// The local game service's own records: players and their friends, leaderboards, achievement
// progress and sent challenges, kept as one JSON file in the data folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "online/online_service.h"

/// A player of the local service and the identifiers of the player's friends.
struct TSServicePlayerRecord {
  std::string alias;
  std::vector<std::string> friends;
};

/// A challenge as stored: who sent it and what it asks.
struct TSSentChallenge {
  std::string fromPlayerID;
  TSChallenge challenge;
};

/// Everything the local service keeps.
struct TSGameServiceDatabase {
  /// The player of this machine; empty until the first sign-in.
  std::string localPlayerID;
  /// The player declined to sign in: the service asks again only when the game requests it.
  bool signInDeclined = false;
  /// Every known player by identifier.
  std::map<std::string, TSServicePlayerRecord> players;
  /// Leaderboard identifier to each player's best score.
  std::map<std::string, std::map<std::string, int64_t>> leaderboards;
  /// Player identifier to each achievement's percent complete.
  std::map<std::string, std::map<std::string, double>> achievements;
  /// The secret this machine's daily seeds are derived from; made on the first daily game.
  std::string dailySecret;
  /// Challenges in the order they were sent.
  std::vector<TSSentChallenge> challenges;

  /// Reads the file; a missing file gives an empty database, and one that cannot be parsed is
  /// renamed aside (".damaged-<time>") so nothing is lost, and an empty database is used.
  /// Entries of the wrong kind are skipped.
  static TSGameServiceDatabase load(const std::filesystem::path& file);
  /// Writes the file atomically; false when the write failed (the old file is kept).
  bool save(const std::filesystem::path& file) const;

  /// The file as JSON text.
  std::string toJsonText() const;
  /// Parses JSON text; false when it is not a JSON object.
  static bool fromJsonText(const std::string& text, TSGameServiceDatabase& database);
};

/// The file name of the local service's database inside the data folder.
inline constexpr const char* kTSGameServiceFileName = "gameservice.json";
