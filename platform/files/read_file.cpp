/*
 * Opens a file without waiting and reads parts of it with positioned reads, so no file offset is
 * shared between calls and each read stands alone.
 */
#include "platform/files/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

TSReadFile::TSReadFile(const std::filesystem::path& path)
    : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}

TSReadFile::~TSReadFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<uint64_t> TSReadFile::regularSize() const {
  struct stat info {};
  // fstat asks about the descriptor already open, so a rename or replacement of the path cannot
  // change the answer.
  if (fd_ < 0 || ::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return static_cast<uint64_t>(info.st_size);
}

std::string TSReadFile::read(uint64_t at, uint64_t size) const {
  std::string bytes(size, '\0');
  size_t got = 0;
  while (got < size) {
    const ssize_t n = ::pread(fd_, bytes.data() + got, size - got, static_cast<off_t>(at + got));
    // A signal arrived before any byte was read: ask again for the same part.
    if (n < 0 && errno == EINTR) continue;
    // Zero is the end of the file; either way the bytes gathered so far are returned.
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}
