/*
 * Answers image sizes and names by lookup in the game's size table; the provider adds only the
 * device class it was built with, which picks the tablet or the phone pair.
 */
#include "presentation/table_image_provider.h"

#include <algorithm>

#include "presentation/image_sizes.h"

TSSize TSTableImageSize(const std::string& name, TSDeviceClass deviceClass) {
  auto entry = TSGameImageSize(name);
  if (!entry) return {0, 0};
  return deviceClass == TSDeviceClassTablet ? TSSize{static_cast<float>(entry->tabletWidth),
                                                     static_cast<float>(entry->tabletHeight)}
                                            : TSSize{static_cast<float>(entry->phoneWidth),
                                                     static_cast<float>(entry->phoneHeight)};
}

TSSize TSTableImageProvider::imageSize(const std::string& name) const {
  return TSTableImageSize(name, deviceClass_);
}

std::vector<std::string> TSTableImageProvider::imageNamesInAtlas(const std::string& atlas) const {
  if (atlas != "GameAssets") return {};
  std::vector<std::string> names;
  for (const auto& entry : TSGameImageSizes()) names.push_back(entry.name);
  // Sorted here, so the order callers see does not hang on the order of the table.
  std::sort(names.begin(), names.end());
  return names;
}
