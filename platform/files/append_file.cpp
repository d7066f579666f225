// Appending with POSIX writes, so each piece is handed to the kernel at once and survives the
// process being killed; sync() makes it survive the machine stopping as well.
#include "platform/files/append_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

TSAppendFile::TSAppendFile(const std::filesystem::path& path, bool truncate) {
  const int flags = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | (truncate ? O_TRUNC : 0);
  fd_ = ::open(path.c_str(), flags, 0644);
  struct stat info {};
  if (fd_ >= 0 && ::fstat(fd_, &info) == 0) length_ = static_cast<uint64_t>(info.st_size);
}

TSAppendFile::~TSAppendFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool TSAppendFile::cutTo(uint64_t length) {
  if (fd_ < 0 || ::ftruncate(fd_, static_cast<off_t>(length)) != 0) return false;
  length_ = length;
  return true;
}

bool TSAppendFile::writeAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool TSAppendFile::append(std::string_view bytes) {
  if (fd_ < 0) return false;
  waiting_.append(bytes);
  if (waiting_.empty()) return true;
  if (!writeAll(waiting_)) {
    // A short write (a full disk, a size limit) would leave part of a piece for the next
    // piece to follow, and the file would not read past it.
    const int why = errno;
    if (::ftruncate(fd_, static_cast<off_t>(length_)) != 0) {
      // The torn bytes stay; a reader stops at them, so nothing more is worth writing.
      ::close(fd_);
      fd_ = -1;
    }
    errno = why;
    return false;
  }
  length_ += waiting_.size();
  waiting_.clear();
  return true;
}

bool TSAppendFile::sync() {
  return fd_ >= 0 && waiting_.empty() && ::fdatasync(fd_) == 0;
}
