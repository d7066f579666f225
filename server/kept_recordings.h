// The recordings the server keeps so players can watch the best: the game of each entry in a
// board's top (100 by default), and on the classic board each player's own best. A recording
// goes when its entry leaves the top, or is replaced when its player does better. Each is kept
// gzipped, with an entity tag, as a download is served.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

class TSSqlConnection;

/// A kept recording as it is served.
struct TSKeptRecording {
  std::string gzipped;  ///< the recording's bytes, gzip
  std::string etag;     ///< quoted SHA-1 of the recording (not of its gzip)
  int64_t value = 0;    ///< the score it made
};

/// The kept recordings of every board.
class TSKeptRecordings {
 public:
  /// `top`: how many of a board's best entries keep their recording.
  explicit TSKeptRecordings(int64_t top) : top_(top) {}
  int64_t top() const { return top_; }

  /// After a verified score was written in the same transaction: keeps its recording when it
  /// is its player's standing entry and stands in the top (or is a player's own best, where
  /// the board keeps those), then drops what fell out of the top.
  void keep(TSSqlConnection& c, const std::string& board, const std::string& playerID,
            int64_t value, const std::string& recording, bool keepsOwnBest) const;
  /// The kept recording of a player's entry, if there is one.
  static std::optional<TSKeptRecording> find(TSSqlConnection& c, const std::string& board,
                                             const std::string& playerID);
  /// Which of these players' entries have a kept recording.
  static std::set<std::string> withRecordings(TSSqlConnection& c, const std::string& board,
                                              const std::vector<std::string>& playerIDs);

 private:
  int64_t top_;
};

/// The entity tag of a recording: its SHA-1, quoted.
std::string TSKeptRecordingTag(const std::string& recording);
/// The bytes gzipped (level 9), and back; nothing when they do not inflate.
std::string TSGzip(const std::string& bytes);
std::optional<std::string> TSGunzip(const std::string& gzipped, size_t limit);
