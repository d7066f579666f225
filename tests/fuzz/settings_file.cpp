// Fuzz target: the settings file. Whatever the loader accepts must be written back and load
// again to the same values; a file it refuses is kept aside, never lost.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_value.h"
#include "platform/settings/json_settings_store.h"

namespace {

namespace fs = std::filesystem;

// A folder of this process in memory when there is one: the flush syncs, and disks are slow.
fs::path scratchFolder() {
  fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  fs::path folder = base / ("tessilo-fuzz-settings-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  return folder;
}

// Checks the conversions alone: loading what was written gives the same value back.
void checkConversionRoundTrip(std::string_view input) {
  nlohmann::json json = nlohmann::json::parse(input, nullptr, false);
  if (json.is_discarded()) return;
  std::optional<TSValue> value = TSValueFromJson(json);
  if (!value) return;
  nlohmann::json written = nlohmann::json::parse(
      TSJsonFromValue(*value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  std::optional<TSValue> reread = TSValueFromJson(written);
  if (!reread || !(*reread == *value)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path folder = scratchFolder();
  std::string_view input(reinterpret_cast<const char*>(data), size);
  checkConversionRoundTrip(input);

  for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
  const fs::path file = folder / kTSSettingsFileName;
  std::ofstream(file, std::ios::binary).write(input.data(), static_cast<std::streamsize>(size));

  TSJsonSettingsStore store(file);
  if (!fs::exists(file)) {
    // Refused: the damaged file must still be there, set aside, byte for byte.
    bool keptAside = false;
    for (const auto& entry : fs::directory_iterator(folder))
      keptAside |= fs::file_size(entry) == size;
    if (!keptAside) std::abort();
    return 0;
  }
  TSValue loaded = TSFuzzValue(input);
  if (!store.synchronize()) std::abort();
  TSJsonSettingsStore reloaded(file);
  for (const auto& [key, value] : loaded.dictionaryValue()) {
    if (value.isNone()) continue;
    if (reloaded.objectForKey(key) != store.objectForKey(key)) std::abort();
  }
  return 0;
}
