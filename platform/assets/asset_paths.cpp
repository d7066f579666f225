// Where the generated art and sound live.
#include "platform/assets/asset_paths.h"

#ifndef TESSILO_ASSET_DIR
#define TESSILO_ASSET_DIR ""
#endif

std::filesystem::path TSExecutableDirectory() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : exe.parent_path();
}

std::filesystem::path TSAssetDirectory() {
  std::error_code error;
  const auto exeDir = TSExecutableDirectory();
  if (!exeDir.empty()) {
    // A build folder keeps the data beside the programs' folder, an installed tree under share/.
    for (const auto& candidate :
         {exeDir.parent_path() / "assets", exeDir.parent_path() / "share" / "tessilo" / "assets"}) {
      if (std::filesystem::is_directory(candidate / "GameAssets", error)) return candidate;
    }
  }
  return std::filesystem::path(TESSILO_ASSET_DIR);
}
