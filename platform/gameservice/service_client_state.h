// What the network client keeps in the data folder: the account on one service (player ID,
// secret token, name, friend code), the last challenge shown, the games started, and the outbox of
// score and achievement reports not yet acknowledged. One file, replaced atomically at every change
// and readable by its owner only, since it holds the token.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

/// A report waiting for the service, with the key that makes a repeat count once.
struct TSOutboxItem {
  std::string key;
  std::string path;  ///< where it is posted
  std::string body;  ///< JSON text
  std::string kind;  ///< "score" or "achievements"
};

/// The client's file.
struct TSServiceClientState {
  std::string serviceURL;  ///< the service the account belongs to
  std::string playerID;
  std::string token;
  std::string alias;
  std::string friendCode;
  int64_t lastChallengeShown = 0;
  /// The games this account has started: the last game number its seeds were made from.
  uint32_t gamesStarted = 0;
  std::vector<TSOutboxItem> outbox;
  /// Per score path, the best value the service has acknowledged for this account: a report
  /// of no more would change nothing there, so it is not sent again.
  std::map<std::string, int64_t> acknowledgedBest;

  bool hasAccount() const { return !playerID.empty() && !token.empty(); }

  /// Reads the file; a missing one gives an empty state, a damaged one is renamed aside.
  static TSServiceClientState load(const std::filesystem::path& file);
  /// Writes it atomically; false when the write failed (the old file is kept).
  bool save(const std::filesystem::path& file) const;
};

/// The file name inside the data folder.
inline constexpr const char* kTSServiceClientFileName = "service-client.json";
