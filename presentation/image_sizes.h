// The sizes of the game's images, the one table both the art generator and the rules read: the
// generator draws each image at these sizes, and the orb bodies and hit areas take theirs from
// here, so a program that only plays the rules needs none of the drawn files.
#pragma once

#include <optional>
#include <string>
#include <vector>

/// One image's edge lengths in points on phones and on tablets.
struct TSImageSizeEntry {
  std::string name;
  double phoneWidth = 0, phoneHeight = 0;
  double tabletWidth = 0, tabletHeight = 0;
};

/// Every image of the texture folder "GameAssets", in the generator's order.
const std::vector<TSImageSizeEntry>& TSGameImageSizes();

/// The entry of one image, or nothing when the game has no image of that name.
std::optional<TSImageSizeEntry> TSGameImageSize(const std::string& name);
