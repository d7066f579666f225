// The settings store kept as one JSON file, written atomically.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/settings_store.h"

class TSDataFolderLock;

/// The file name of the settings store inside the data folder.
inline constexpr const char* kTSSettingsFileName = "settings.json";

/// The largest settings file loaded: the game's own stays far below it, and a larger one would
/// take long to load and be rewritten whole on every flush.
inline constexpr std::uintmax_t kTSSettingsFileLimit = std::uintmax_t{4} * 1024 * 1024;

/// Settings held in memory and written to a JSON object file on `synchronize`. A file that
/// cannot be read or parsed, or is larger than the limit, is renamed aside (".damaged-<time>")
/// and the store starts empty; a path that is (or links to) no regular file is neither read
/// nor written, and the store runs on defaults.
class TSJsonSettingsStore : public TSSettingsStore {
 public:
  /// Loads the file if it exists. A file size limit makes writes fail from now on, like a full
  /// disk, rather than end the process with its signal.
  explicit TSJsonSettingsStore(std::filesystem::path file);
  /// The store of the data folder's settings.json.
  static std::shared_ptr<TSJsonSettingsStore> openDefault();

  std::optional<TSValue> objectForKey(const std::string& key) const override;
  /// Storing no value removes the key.
  void setObject(const std::string& key, TSValue value) override;
  void removeObjectForKey(const std::string& key) override;

  /// The file this store reads and writes.
  const std::filesystem::path& path() const { return file_; }
  /// The data folder's lock this process holds: a write checks first that it still holds it,
  /// and once it does not (its file deleted or replaced) no write is made again.
  void setFolderLock(std::shared_ptr<const TSDataFolderLock> lock) { lock_ = std::move(lock); }

 protected:
  /// Writes a temporary file beside the old one, syncs it, renames it over the old one and
  /// syncs the folder; on any failure the old file stays and this returns false. The first
  /// failure, and the first success after failures, are told on standard error.
  bool write() override;

 private:
  void load();
  void keepDamagedFileAside(const char* problem);
  void refuseWrites(const char* problem);

  std::filesystem::path file_;
  std::map<std::string, TSValue> values_;
  bool writesRefused_ = false;  // damaged file not moved aside, no regular file, or lock lost
  std::shared_ptr<const TSDataFolderLock> lock_;
};
