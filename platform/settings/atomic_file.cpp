// Atomic file replacement with POSIX calls: temporary file, fsync, rename, fsync of the folder.
#include "platform/settings/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace {

bool writeAll(int fd, std::string_view contents) {
  while (!contents.empty()) {
    ssize_t written = ::write(fd, contents.data(), contents.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    contents.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

bool writeAndSync(const std::string& path, std::string_view contents) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = writeAll(fd, contents) && ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

std::string temporaryPrefix(const std::filesystem::path& file) {
  return file.filename().string() + ".tmp-";
}

// The writer's process id from a temporary file's name, or 0 when the rest is not a number.
pid_t writerOf(const std::string& name, const std::string& prefix) {
  if (!name.starts_with(prefix) || name.size() == prefix.size() || name.size() > prefix.size() + 9)
    return 0;
  pid_t pid = 0;
  for (char c : name.substr(prefix.size())) {
    if (c < '0' || c > '9') return 0;
    pid = pid * 10 + (c - '0');
  }
  return pid;
}

bool syncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

}  // namespace

std::filesystem::path TSFileBehindLinks(const std::filesystem::path& file) {
  std::filesystem::path target = file;
  std::error_code error;
  // As many links as the system itself follows; a loop ends here and fails at the write.
  for (int hop = 0; hop < 40 && std::filesystem::is_symlink(target, error); ++hop) {
    std::filesystem::path next = std::filesystem::read_symlink(target, error);
    if (error) break;
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  return target;
}

bool TSWriteFileAtomically(const std::filesystem::path& link, std::string_view contents) {
  const std::filesystem::path file = TSFileBehindLinks(link);
  std::filesystem::path folder = file.parent_path();
  if (folder.empty()) folder = ".";
  std::error_code error;
  std::filesystem::create_directories(folder, error);

  // One temporary name per process: two processes sharing a data folder do not write into
  // each other's temporary file.
  std::string temporary = (folder / temporaryPrefix(file)).string() +
                          std::to_string(static_cast<long long>(::getpid()));
  if (!writeAndSync(temporary, contents) || std::rename(temporary.c_str(), file.c_str()) != 0) {
    const int why = errno;
    ::unlink(temporary.c_str());
    errno = why;
    return false;
  }
  return syncFolder(folder);
}

void TSRemoveStaleTemporaryFiles(const std::filesystem::path& link) {
  const std::filesystem::path file = TSFileBehindLinks(link);
  std::filesystem::path folder = file.parent_path();
  if (folder.empty()) folder = ".";
  const std::string prefix = temporaryPrefix(file);
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const pid_t pid = writerOf(entry.path().filename().string(), prefix);
    if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH) std::filesystem::remove(entry, error);
  }
}
