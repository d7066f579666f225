// The JSON settings file: loading (with a damaged file kept aside), the values, and the flush.
#include "platform/settings/json_settings_store.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>

#include "platform/data_dir.h"
#include "platform/settings/atomic_file.h"
#include "platform/settings/json_conversion.h"

namespace {

// Reads up to `limit` bytes; false on a read error.
bool readAtMost(int fd, size_t limit, std::string* contents) {
  char buffer[65536];
  while (contents->size() < limit) {
    const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, limit - contents->size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    contents->append(buffer, static_cast<size_t>(n));
  }
  return true;
}

// Keeps settings in a map that is filled once, at construction, and written out whole as a JSON
// object. Loading runs through a chain of checks, and the first one that fails sends the file
// aside and leaves the map empty. If the file cannot be moved aside, a flag blocks each later
// write, so the user's data is not replaced by defaults. The map holds no empty values: both
// loading and setting leave them out.
std::string timestampNow() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// "settings.json.damaged-<time>", with a counter when that name is taken.
std::filesystem::path asideName(const std::filesystem::path& file) {
  std::string base = file.string() + ".damaged-" + timestampNow();
  std::filesystem::path candidate = base;
  std::error_code error;
  // The plain name is tried first, then "-1", "-2" and so on, because two files set aside within
  // the same second share a timestamp. If the existence check itself fails it reports false, which
  // ends the loop.
  for (int n = 1; std::filesystem::exists(candidate, error); ++n) {
    candidate = base + "-" + std::to_string(n);
  }
  return candidate;
}

}  // namespace

// The signal is ignored before anything else, so a write past the size limit returns an error that
// write() can report.
TSJsonSettingsStore::TSJsonSettingsStore(std::filesystem::path file) : file_(std::move(file)) {
  ::signal(SIGXFSZ, SIG_IGN);
  load();
}

std::shared_ptr<TSJsonSettingsStore> TSJsonSettingsStore::openDefault() {
  return std::make_shared<TSJsonSettingsStore>(TSDataDirectory() / kTSSettingsFileName);
}

void TSJsonSettingsStore::load() {
  TSRemoveStaleTemporaryFiles(file_);
  // Only a regular file is opened, read and ever kept aside. It is looked at before it is
  // opened (a device is not opened at all), opened without waiting (a FIFO put in its place
  // meanwhile would block a plain open) and looked at again once open.
  struct stat info {};
  const bool seen = ::stat(file_.c_str(), &info) == 0;
  if (!seen && errno == ENOENT) return;  // first run, or a link to a file not made yet
  if (seen && !S_ISREG(info.st_mode)) {
    refuseWrites("is not a regular file");
    return;
  }
  const int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0 && errno == ENOENT) return;
  if (fd >= 0 && ::fstat(fd, &info) == 0 && !S_ISREG(info.st_mode)) {
    ::close(fd);
    refuseWrites("is not a regular file");
    return;
  }
  std::string contents;
  const bool read = fd >= 0 && readAtMost(fd, kTSSettingsFileLimit + 1, &contents);
  if (fd >= 0) ::close(fd);
  if (read && contents.size() > kTSSettingsFileLimit) {
    keepDamagedFileAside("is larger than 4 MB");
    return;
  }
  const char* problem = nullptr;
  nlohmann::json json;
  if (!read) {
    problem = "cannot be read";
  } else {
    json = nlohmann::json::parse(contents, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) {
      problem = "is not valid JSON";
    } else if (!json.is_object()) {
      problem = "does not hold a JSON object";
    }
  }
  std::optional<TSValue> loaded;
  if (!problem) {
    loaded = TSValueFromJson(json);
    if (!loaded) problem = "nests too deeply";
  }
  if (problem) {
    keepDamagedFileAside(problem);
    return;
  }
  for (const auto& [key, value] : loaded->dictionaryValue()) {
    if (!value.isNone()) values_[key] = value;
  }
}

void TSJsonSettingsStore::refuseWrites(const char* problem) {
  // Never written through nor renamed: a link to a folder would otherwise see the user's own
  // folder renamed, wherever it is.
  writesRefused_ = true;
  std::fprintf(stderr, "tessilo: settings file %s %s; using defaults without saving\n",
               file_.c_str(), problem);
}

void TSJsonSettingsStore::keepDamagedFileAside(const char* problem) {
  // Through a link the damaged file is its target: the link stays for the next writes.
  const std::filesystem::path damaged = TSFileBehindLinks(file_);
  std::error_code error;
  if (!std::filesystem::is_regular_file(damaged, error)) {
    refuseWrites(problem);  // a link going round in a circle, say: nothing to keep
    return;
  }
  std::filesystem::path aside = asideName(damaged);
  std::filesystem::rename(damaged, aside, error);
  if (error) {
    // Never overwrite what could not be kept aside: this run's settings stay in memory only.
    writesRefused_ = true;
    std::fprintf(stderr,
                 "tessilo: settings file %s %s and cannot be moved aside (%s); "
                 "using defaults without saving\n",
                 file_.c_str(), problem, error.message().c_str());
    return;
  }
  std::fprintf(stderr, "tessilo: settings file %s %s; kept as %s, using defaults\n", file_.c_str(),
               problem, aside.c_str());
}

std::optional<TSValue> TSJsonSettingsStore::objectForKey(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void TSJsonSettingsStore::setObject(const std::string& key, TSValue value) {
  if (value.isNone()) {
    values_.erase(key);
  } else {
    values_[key] = std::move(value);
  }
}

void TSJsonSettingsStore::removeObjectForKey(const std::string& key) {
  values_.erase(key);
}

bool TSJsonSettingsStore::write() {
  if (!writesRefused_ && lock_ && !lock_->stillHeld()) {
    // Another process may hold the folder now: writing on would drop what it writes.
    writesRefused_ = true;
    std::fprintf(stderr,
                 "tessilo: the data folder's lock file was deleted or replaced; settings are no "
                 "longer saved to %s\n",
                 file_.c_str());
  }
  if (writesRefused_) return false;
  nlohmann::json object = nlohmann::json::object();
  for (const auto& [key, value] : values_) object[key] = TSJsonFromValue(value);
  // Texts that are not valid UTF-8 are written with replacement characters rather than lost.
  std::string text = object.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  errno = 0;
  const bool written = TSWriteFileAtomically(file_, text);
  if (written != lastWriteSucceeded()) {
    if (written) {
      std::fprintf(stderr, "tessilo: settings file %s written again\n", file_.c_str());
    } else {
      std::fprintf(stderr,
                   "tessilo: cannot write the settings file %s (%s); progress is not saved\n",
                   file_.c_str(), errno ? std::strerror(errno) : "unknown error");
    }
  }
  return written;
}
