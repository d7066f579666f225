// The engine's image provider for the generated texture folder: sizes come from the PNG headers,
// so headless programs know every image's size without decoding pixels.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/texture.h"

/// Which file holds an image, and how many pixels it has per point.
struct TSImageFile {
  std::filesystem::path path;
  int pixelsPerPoint = 1;
};

/// Images of one folder, named NAME.png and NAME@2x.png, with tablet variants NAME~tablet.png and
/// NAME~tablet@2x.png that a tablet prefers. Thread-safe.
class TSAssetImageProvider : public TSImageProvider {
 public:
  /// A provider of the images in `folder`, for a tablet or a phone.
  TSAssetImageProvider(std::filesystem::path folder, bool tablet);
  /// The provider of the asset folder's "GameAssets" for the device class the program set.
  static std::shared_ptr<TSAssetImageProvider> forThisDevice();

  /// Size in points: the 1x file's pixels, or half the 2x file's; 0 x 0 when there is none.
  TSSize imageSize(const std::string& name) const override;
  /// Every image name of the folder (sorted) for the atlas "GameAssets"; empty for any other.
  std::vector<std::string> imageNamesInAtlas(const std::string& atlas) const override;
  /// The best file for a display of `pixelsPerPoint` (1 or 2): the device's variant first, the
  /// wanted scale first within it; nothing when the image does not exist.
  std::optional<TSImageFile> imageFile(const std::string& name, int pixelsPerPoint) const;

  const std::filesystem::path& folder() const { return folder_; }
  bool isTablet() const { return tablet_; }

 private:
  std::filesystem::path folder_;
  bool tablet_;
  mutable std::mutex mutex_;
  mutable std::map<std::string, TSSize> sizes_;
};
