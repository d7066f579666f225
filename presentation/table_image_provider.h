// Image sizes from the game's own table instead of the drawn files: what a program that plays
// only the rules (the simulator, the server's verifier) hands the engine.
#pragma once

#include <string>
#include <vector>

#include "engine/device.h"
#include "engine/texture.h"

/// An image's size in points from the table for a device class; 0 x 0 for a name it lacks.
TSSize TSTableImageSize(const std::string& name, TSDeviceClass deviceClass);

/// The sizes of the image table for one device class. Immutable, so safe from any thread.
class TSTableImageProvider : public TSImageProvider {
 public:
  explicit TSTableImageProvider(TSDeviceClass deviceClass) : deviceClass_(deviceClass) {}

  /// The table's size for this device class; 0 x 0 for a name the table lacks.
  TSSize imageSize(const std::string& name) const override;
  /// Every name of the table for the atlas "GameAssets" (sorted); empty for any other.
  std::vector<std::string> imageNamesInAtlas(const std::string& atlas) const override;

 private:
  TSDeviceClass deviceClass_;
};
