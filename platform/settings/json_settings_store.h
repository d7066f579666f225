// The settings store kept as one JSON file, written atomically.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/settings_store.h"

/// The file name of the settings store inside the data folder.
inline constexpr const char* kTSSettingsFileName = "settings.json";

/// Settings held in memory and written to a JSON object file on `synchronize`. A file that
/// cannot be read or parsed is renamed aside (".damaged-<time>") and the store starts empty.
class TSJsonSettingsStore : public TSSettingsStore {
 public:
  /// Loads the file if it exists.
  explicit TSJsonSettingsStore(std::filesystem::path file);
  /// The store of the data folder's settings.json.
  static std::shared_ptr<TSJsonSettingsStore> openDefault();

  std::optional<TSValue> objectForKey(const std::string& key) const override;
  /// Storing no value removes the key.
  void setObject(const std::string& key, TSValue value) override;
  void removeObjectForKey(const std::string& key) override;
  /// Writes a temporary file beside the old one, syncs it, renames it over the old one and
  /// syncs the folder; on any failure the old file stays and this returns false.
  bool synchronize() override;

  /// The file this store reads and writes.
  const std::filesystem::path& path() const { return file_; }

 private:
  void load();
  void keepDamagedFileAside(const char* problem);

  std::filesystem::path file_;
  std::map<std::string, TSValue> values_;
  bool writesRefused_ = false;  // a damaged file could not be moved aside
};
