// Appending with POSIX writes, so each piece is handed to the kernel at once and survives the
// process being killed; sync() makes it survive the machine stopping as well.
#include "platform/files/append_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

TSAppendFile::TSAppendFile(const std::filesystem::path& path, bool truncate) {
  const int flags = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | (truncate ? O_TRUNC : 0);
  fd_ = ::open(path.c_str(), flags, 0644);
}

TSAppendFile::~TSAppendFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool TSAppendFile::append(std::string_view bytes) {
  if (fd_ < 0) return false;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool TSAppendFile::sync() {
  return fd_ >= 0 && ::fdatasync(fd_) == 0;
}
