// The engine's image provider for the generated texture folder.
#include "platform/assets/asset_image_provider.h"

#include <algorithm>
#include <set>

#include "engine/device.h"
#include "platform/assets/asset_paths.h"
#include "platform/assets/png_header.h"

namespace {

// Finds the PNG that best fits an image name and reports its size in points. imageFile turns a
// name into candidate paths and returns the first that exists; imageSize builds on it, reads that
// file's header and caches the result under the mutex. imageNamesInAtlas goes the other way, from
// file names back to image names, without touching the cache.
constexpr const char* kAtlasName = "GameAssets";
constexpr const char* kTabletSuffix = "~tablet";
constexpr const char* kDoubleSuffix = "@2x";

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

void dropSuffix(std::string& s, const std::string& tail) {
  if (endsWith(s, tail)) s.resize(s.size() - tail.size());
}

}  // namespace

TSAssetImageProvider::TSAssetImageProvider(std::filesystem::path folder, bool tablet)
    : folder_(std::move(folder)), tablet_(tablet) {}

std::shared_ptr<TSAssetImageProvider> TSAssetImageProvider::forThisDevice() {
  return std::make_shared<TSAssetImageProvider>(TSAssetDirectory() / kAtlasName,
                                                TSCurrentDeviceClass() == TSDeviceClassTablet);
}

std::optional<TSImageFile> TSAssetImageProvider::imageFile(const std::string& name,
                                                           int pixelsPerPoint) const {
  // A name that could leave the folder is no image of it.
  if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
      name == "." || name == "..") {
    return std::nullopt;
  }
  const int wanted = pixelsPerPoint >= 2 ? 2 : 1;
  std::vector<std::string> variants;
  if (tablet_) variants.push_back(name + kTabletSuffix);
  variants.push_back(name);
  std::error_code error;
  for (const auto& base : variants) {
    // With wanted 2 this tries 2 then 1, with wanted 1 it tries 1 then 2. A tablet asking for
    // "hero" at 2 looks for hero~tablet@2x, hero~tablet, hero@2x, hero.
    for (int scale : {wanted, 3 - wanted}) {
      auto path = folder_ / (base + (scale == 2 ? kDoubleSuffix : "") + ".png");
      if (std::filesystem::is_regular_file(path, error)) return TSImageFile{path, scale};
    }
  }
  return std::nullopt;
}

TSSize TSAssetImageProvider::imageSize(const std::string& name) const {
  {
    // The lock ends with this block, so files are read unlocked; two threads missing the same name
    // may both read it.
    std::lock_guard lock(mutex_);
    if (auto found = sizes_.find(name); found != sizes_.end()) return found->second;
  }
  TSSize size;
  if (auto file = imageFile(name, 1)) {
    if (auto pixels = TSReadPngSize(file->path)) {
      // A 2x file 101 pixels wide gives 50.5 points.
      const float perPoint = static_cast<float>(file->pixelsPerPoint);
      size = {static_cast<float>(pixels->width) / perPoint,
              static_cast<float>(pixels->height) / perPoint};
    }
  }
  std::lock_guard lock(mutex_);
  // Misses are stored too, so a file added later is not noticed for that name.
  sizes_[name] = size;
  return size;
}

std::vector<std::string> TSAssetImageProvider::imageNamesInAtlas(const std::string& atlas) const {
  if (atlas != kAtlasName) return {};
  std::set<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
    std::string file = entry.path().filename().string();
    if (!endsWith(file, ".png")) continue;
    dropSuffix(file, ".png");
    // The scale must go before the variant: "hero~tablet@2x" ends in "~tablet" only once "@2x" is
    // gone. The set then merges all variants into one "hero".
    dropSuffix(file, kDoubleSuffix);
    dropSuffix(file, kTabletSuffix);
    if (!file.empty()) names.insert(file);
  }
  return {names.begin(), names.end()};
}
