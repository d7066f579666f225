// Where the game keeps its files.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

/// The data folder: $TESSILO_DATA_DIR, else $XDG_DATA_HOME/tessilo, else
/// ~/.local/share/tessilo; created when missing (a failure shows later, when a write fails).
std::filesystem::path TSDataDirectory();

/// The file in the data folder whose lock marks the folder as in use.
inline constexpr const char* kTSDataFolderLockName = "tessilo.lock";

/// The data folder held by this process for as long as the lock lives, so that two processes
/// never overwrite each other's settings. The system drops it when the process ends, however.
class TSDataFolderLock {
 public:
  /// Holds the folder (made when missing); none, with one line saying why, when another process
  /// holds it or the lock cannot be taken (a `tessilo.lock` that is a folder, say). A read-only
  /// folder, where no lock can be made, is not refused: its writes fail and say so later.
  static std::unique_ptr<TSDataFolderLock> acquire(const std::filesystem::path& folder,
                                                   std::string* error);
  ~TSDataFolderLock();
  TSDataFolderLock(const TSDataFolderLock&) = delete;
  TSDataFolderLock& operator=(const TSDataFolderLock&) = delete;

  /// Whether the locked file is still the one at its path: a lock file deleted or replaced
  /// from under the game lets another process take the folder.
  bool stillHeld() const;

 private:
  TSDataFolderLock(int fd, std::filesystem::path file) : fd_(fd), file_(std::move(file)) {}
  int fd_;
  std::filesystem::path file_;
};
