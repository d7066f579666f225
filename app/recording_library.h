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
  /// The line saved before it (or the segment's starting line): a kill after the recording took
  /// the last save and before the settings did leaves the folder with this one.
  std::string previousSave;
  /// A file not named as the game names its recordings: the player's own, never removed.
  bool playersOwn = false;
};

/// One folder of recordings.
class TSRecordingLibrary {
 public:
  static constexpr size_t kKeepLatest = 20;
  static constexpr size_t kKeepBest = 5;
  /// Larger files are no game's recording (a ten-minute game takes some 31 KB) and are skipped.
  static constexpr uintmax_t kLargestRecording = 8u << 20;

  explicit TSRecordingLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}
  /// "recordings" in the data folder.
  static TSRecordingLibrary inDataFolder();

  const std::filesystem::path& folder() const { return folder_; }
  /// Every readable recording: the game's own newest first (by the UTC start time their names
  /// hold), then the player's own by name.
  std::vector<TSRecordingInfo> list() const;
  /// A new file name for a game starting now (the folder is made when missing).
  std::filesystem::path newPath(uint64_t seed) const;
  /// The newest recording of a game still going whose last save, or the one before it, is this
  /// line.
  std::optional<std::filesystem::path> continuationOf(const std::string& savedLine) const;
  /// The game's own finished games with the highest scores, best first.
  std::vector<TSRecordingInfo> best(size_t count = kKeepBest) const;
  /// Removes every recording of the game's own that is neither among the newest 20 nor the
  /// best 5, nor `keep`; the player's own files stay.
  void prune(const std::filesystem::path& keep = {}) const;

 private:
  std::filesystem::path folder_;
};

/// What a recording's bytes say of it (the path is left empty); none when they do not read.
std::optional<TSRecordingInfo> TSDescribeRecording(const std::string& bytes);

/// The same from a file, reading its first pieces and as few of its last ones as tell it.
std::optional<TSRecordingInfo> TSDescribeRecordingFile(const std::filesystem::path& path);

/// Whether a file name is one the game gives its recordings ("YYYYMMDD-HHMMSS-SEED.tsr").
bool TSIsGameRecordingName(const std::string& name);
