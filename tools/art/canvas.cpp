// A cairo drawing surface measured in points, written out as a PNG at a pixel scale.
#include "canvas.h"

#include <cmath>

TSCanvas::TSCanvas(double width, double height, int scale)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                          static_cast<int>(std::lround(width * scale)),
                                          static_cast<int>(std::lround(height * scale)))),
      context_(cairo_create(surface_)) {
  cairo_scale(context_, scale, scale);
  cairo_set_antialias(context_, CAIRO_ANTIALIAS_BEST);
}

TSCanvas::~TSCanvas() {
  cairo_destroy(context_);
  cairo_surface_destroy(surface_);
}

bool TSCanvas::writePng(const std::string& path) const {
  cairo_surface_flush(surface_);
  return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}
