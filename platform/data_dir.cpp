// The data folder lookup.
#include "platform/data_dir.h"

#include <cstdlib>
#include <system_error>

namespace {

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
