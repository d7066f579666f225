// The data folder lookup and the lock that keeps it to one process.
#include "platform/data_dir.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace {

// A variable set to the empty string counts as unset, so the lookup moves on to the next choice.
std::filesystem::path environmentPath(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}

}  // namespace

std::filesystem::path TSDataDirectory() {
  std::filesystem::path folder = environmentPath("TESSILO_DATA_DIR");
  if (folder.empty()) {
    std::filesystem::path xdg = environmentPath("XDG_DATA_HOME");
    if (!xdg.empty()) {
      folder = xdg / "tessilo";
    } else {
      std::filesystem::path home = environmentPath("HOME");
      // Without HOME the folder is relative to the working directory: ./.local/share/tessilo.
      folder = (home.empty() ? std::filesystem::path(".") : home) / ".local/share/tessilo";
    }
  }
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return folder;
}

namespace {

// A folder this process may not write to: no lock file can be made there, nor any other file.
bool isReadOnly(const std::filesystem::path& folder, int openError) {
  // EACCES alone is not enough: a lock file with tight permissions in a writable folder gives it
  // too, and that case must be refused.
  return openError == EROFS || (openError == EACCES && ::access(folder.c_str(), W_OK) != 0);
}

}  // namespace

std::unique_ptr<TSDataFolderLock> TSDataFolderLock::acquire(const std::filesystem::path& folder,
                                                            std::string* error) {
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  const std::filesystem::path file = folder / kTSDataFolderLockName;
  auto refuse = [&](const std::string& why) {
    if (error) *error = why;
    return std::unique_ptr<TSDataFolderLock>();
  };
  // O_CLOEXEC keeps the descriptor out of programs started later, which would otherwise hold the
  // lock after this process ends. O_NONBLOCK keeps the open from waiting on a special file.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) {
    // Saved first, as the calls that follow may overwrite errno.
    const int why = errno;
    if (isReadOnly(folder, why))
      return std::unique_ptr<TSDataFolderLock>(new TSDataFolderLock(-1, file));
    return refuse("cannot take the lock " + file.string() + " (" + std::strerror(why) + ")");
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return refuse("cannot take the lock " + file.string() + " (it is not a regular file)");
  }
  // The lock belongs to this one open of the file, so a second acquire in the same process is
  // refused as well. LOCK_NB reports a holder at once instead of waiting.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int why = errno;
    ::close(fd);
    if (why == EWOULDBLOCK) {
      return refuse("another Tessilo is already running with the data folder " + folder.string() +
                    "; close it first");
    }
    return refuse("cannot take the lock " + file.string() + " (" + std::strerror(why) + ")");
  }
  return std::unique_ptr<TSDataFolderLock>(new TSDataFolderLock(fd, file));
}

bool TSDataFolderLock::stillHeld() const {
  if (fd_ < 0) return true;  // a read-only folder: nothing is written there to guard
  struct stat held {
  }, atPath{};
  // Device and inode together identify a file. If the path now leads to inode 15 while the
  // descriptor holds 12, or to nothing, the answer is false.
  return ::fstat(fd_, &held) == 0 && ::stat(file_.c_str(), &atPath) == 0 &&
         held.st_dev == atPath.st_dev && held.st_ino == atPath.st_ino;
}

TSDataFolderLock::~TSDataFolderLock() {
  // Closing the descriptor releases the lock; the file itself stays in the folder for the next
  // acquire.
  if (fd_ >= 0) ::close(fd_);
}
