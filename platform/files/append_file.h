// A file that grows by appends and can be synced to the disk: recordings written as the game
// runs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

/// An open file written at its end, one whole piece at a time.
class TSAppendFile {
 public:
  /// Opens (creating when missing) a file for appending; `truncate` empties it first.
  TSAppendFile(const std::filesystem::path& path, bool truncate);
  ~TSAppendFile();
  TSAppendFile(const TSAppendFile&) = delete;
  TSAppendFile& operator=(const TSAppendFile&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  /// Cuts the file back to its first `length` bytes (a piece torn by a kill goes) before it is
  /// continued; false on failure.
  bool cutTo(uint64_t length);
  /// Appends every byte; false when the write failed. A failed write is cut back off the file,
  /// so it ends after its last whole piece, and its bytes go first at the next append.
  bool append(std::string_view bytes);
  /// Waits until what was appended is on the disk; false on failure (or when bytes still wait).
  bool sync();

 private:
  bool writeAll(std::string_view bytes);

  int fd_ = -1;
  uint64_t length_ = 0;  // the end of the last whole piece
  std::string waiting_;  // bytes of failed appends, written again first
};
