// The data folder lookup and the lock that keeps it to one process.
#include "platform/data_dir.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace {

// Locates the data folder from the environment and holds it for one process through a file lock.
// The two parts are independent: acquire takes whatever folder its caller passes. A variable set
// to empty text counts as unset.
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
      folder = (home.empty() ? std::filesystem::path(".") : home) / ".local/share/tessilo";
    }
  }
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return folder;
}

std::unique_ptr<TSDataFolderLock> TSDataFolderLock::acquire(const std::filesystem::path& folder,
                                                            std::string* error) {
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  const std::filesystem::path file = folder / kTSDataFolderLockName;
  // O_CLOEXEC keeps the descriptor out of programs started by exec, which would otherwise keep the
  // lock held after this process closes it.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A lock object with -1 holds nothing, yet is not null, so callers can tell this from a folder
  // in use.
  if (fd < 0) return std::unique_ptr<TSDataFolderLock>(new TSDataFolderLock(-1));
  // LOCK_NB makes a held lock fail at once instead of waiting.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    ::close(fd);
    if (error) {
      *error = "another Tessilo is already running with the data folder " + folder.string() +
               "; close it first";
    }
    return nullptr;
  }
  return std::unique_ptr<TSDataFolderLock>(new TSDataFolderLock(fd));
}

TSDataFolderLock::~TSDataFolderLock() {
  // Closing the descriptor releases the lock; the file itself stays in the folder.
  if (fd_ >= 0) ::close(fd_);
}
