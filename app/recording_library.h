// The recordings in the data folder: naming new ones, finding the one a restored game
// continues, keeping the last 20 and the best 5 by score.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

/// What the folder knows of one recording.
struct TSRecordingInfo {
  std::filesystem::path path;
  uint32_t score = 0;  ///< at game over, else at the last checkpoint
  uint32_t level = 0;  ///< at game over, 0 before
  bool gameOver = false;
  bool tablet = false;
  std::string lastSave;  ///< the last saved line of a game still going, else empty
};

/// One folder of recordings.
class TSRecordingLibrary {
 public:
  static constexpr size_t kKeepLatest = 20;
  static constexpr size_t kKeepBest = 5;

  explicit TSRecordingLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}
  /// "recordings" in the data folder.
  static TSRecordingLibrary inDataFolder();

  const std::filesystem::path& folder() const { return folder_; }
  /// Every readable recording, newest first (by name, which starts with the UTC start time).
  std::vector<TSRecordingInfo> list() const;
  /// A new file name for a game starting now (the folder is made when missing).
  std::filesystem::path newPath(uint64_t seed) const;
  /// The newest recording of a game still going whose last save is this line.
  std::optional<std::filesystem::path> continuationOf(const std::string& savedLine) const;
  /// The finished games with the highest scores, best first.
  std::vector<TSRecordingInfo> best(size_t count = kKeepBest) const;
  /// Removes every recording that is neither among the newest 20 nor the best 5, nor `keep`.
  void prune(const std::filesystem::path& keep = {}) const;

 private:
  std::filesystem::path folder_;
};

/// What a recording's bytes say of it (the path is left empty); none when they do not read.
std::optional<TSRecordingInfo> TSDescribeRecording(const std::string& bytes);
