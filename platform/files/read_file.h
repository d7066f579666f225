// A file read in small parts at given places, never waiting on what is no regular file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

/// A file opened for reading.
class TSReadFile {
 public:
  /// Opens without waiting: a FIFO opens at once, and then is no regular file.
  explicit TSReadFile(const std::filesystem::path& path);
  ~TSReadFile();
  TSReadFile(const TSReadFile&) = delete;
  TSReadFile& operator=(const TSReadFile&) = delete;

  /// Its size; none when it did not open or is no regular file.
  std::optional<uint64_t> regularSize() const;
  /// Up to `size` bytes from `at` (fewer at the end of the file or on a read error).
  std::string read(uint64_t at, uint64_t size) const;

 private:
  int fd_;
};
