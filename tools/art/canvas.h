// A cairo drawing surface measured in points, written out as a PNG at a pixel scale.
#pragma once

#include <cairo.h>

#include <string>

/// One image being drawn: a width and height in points, drawn at `scale` pixels per point.
class TSCanvas {
 public:
  TSCanvas(double width, double height, int scale);
  ~TSCanvas();
  TSCanvas(const TSCanvas&) = delete;
  TSCanvas& operator=(const TSCanvas&) = delete;

  /// The drawing context, already scaled so that one unit is one point.
  cairo_t* context() const { return context_; }
  double width() const { return width_; }
  double height() const { return height_; }
  /// The underlying pixel surface (premultiplied ARGB).
  cairo_surface_t* surface() const { return surface_; }
  /// Writes the pixels as PNG; false when the file cannot be written.
  bool writePng(const std::string& path) const;

 private:
  double width_;
  double height_;
  cairo_surface_t* surface_;
  cairo_t* context_;
};
