// The data folder and the asset folder lookups.
#include "platform/data_dir.h"

#include <cstdlib>
#include <system_error>

namespace {

std::filesystem::path environmentPath(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}

std::filesystem::path executableDirectory() {
  std::error_code error;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : exe.parent_path();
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

std::filesystem::path TSAssetDirectory() {
  std::filesystem::path exeDir = executableDirectory();
  if (!exeDir.empty()) {
    std::error_code error;
    auto beside = exeDir.parent_path() / "assets";
    if (std::filesystem::is_directory(beside, error)) return beside;
  }
  return TESSILO_ASSET_DIR;
}
