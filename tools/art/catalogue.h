// Every image of the texture folder "GameAssets": its name, its size in points on phones and
// on tablets, and how to draw it.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

/// One named image of the game.
struct TSArtImage {
  std::string name;
  double phoneWidth = 0, phoneHeight = 0;    ///< points, for 53-point slots
  double tabletWidth = 0, tabletHeight = 0;  ///< points, for 110-point slots
  std::function<void(cairo_t*, double, double)> draw;
};

/// The whole catalogue, in a fixed order.
std::vector<TSArtImage> TSArtCatalogue();
