// Images the board draws itself.
#include "board_art.h"

#include <cmath>

void TSDrawTopGradient(cairo_t* cr, double w, double h) {
  cairo_pattern_t* glow = cairo_pattern_create_linear(0, 0, 0, h);
  // An eased falloff, so the glow has no visible lower edge.
  const int stops = 8;
  for (int i = 0; i <= stops; ++i) {
    const double t = static_cast<double>(i) / stops;
    cairo_pattern_add_color_stop_rgba(glow, t, 1, 1, 1, std::pow(1 - t, 2.2));
  }
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_set_source(cr, glow);
  cairo_fill(cr);
  cairo_pattern_destroy(glow);
}
