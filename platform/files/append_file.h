// A file that grows by appends and can be synced to the disk: recordings written as the game
// runs.
#pragma once

#include <filesystem>
#include <string_view>

/// An open file written at its end.
class TSAppendFile {
 public:
  /// Opens (creating when missing) a file for appending; `truncate` empties it first.
  TSAppendFile(const std::filesystem::path& path, bool truncate);
  ~TSAppendFile();
  TSAppendFile(const TSAppendFile&) = delete;
  TSAppendFile& operator=(const TSAppendFile&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  /// Appends every byte; false when the write failed (the file then ends where it did).
  bool append(std::string_view bytes);
  /// Waits until what was appended is on the disk; false on failure.
  bool sync();

 private:
  int fd_ = -1;
};
