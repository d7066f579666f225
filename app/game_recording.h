// The recording of the game on the game screen: a file in the data folder's recordings, a new
// one for a new game and the same one, in a new segment, for a game restored from its save.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/recording_library.h"
#include "replay/game_recorder.h"

class TSAppendFile;
class TSOnlineService;

/// One game's recording on disk.
class TSGameRecording {
 public:
  /// Starts recording the game about to be made with this seed, from `savedLine` (empty for a
  /// new game); frames are counted in `ticksPerSecond`.
  TSGameRecording(TSRecordingLibrary library, uint64_t seed, const std::string& savedLine,
                  uint32_t ticksPerSecond);
  ~TSGameRecording();

  TSGameRecorder& recorder() { return *recorder_; }
  const std::shared_ptr<TSGameRecorder>& sharedRecorder() const { return recorder_; }
  const std::filesystem::path& path() const { return path_; }
  /// Writes what is queued to the disk and keeps the folder to its 20 latest and 5 best.
  void finish();

 private:
  TSRecordingLibrary library_;
  std::filesystem::path path_;
  std::unique_ptr<TSAppendFile> file_;
  std::shared_ptr<TSGameRecorder> recorder_;
  bool failed_ = false;
};

/// Lets a network client send each high score with the recording of the game that made it (the
/// finished game of that score among the best the data folder's recordings keep), so the
/// service can verify it. Other services are left as they are.
void TSSendScoresWithRecordings(const std::shared_ptr<TSOnlineService>& service);
