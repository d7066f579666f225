// Round buttons of the menu and game screens.
#include "button_art.h"

#include <algorithm>
#include <numbers>

#include "button_icons.h"
#include "paint.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Scales the accent towards black for factors below 1: 0.7 turns a green of 0.72 into 0.504.
void setShade(cairo_t* cr, const TSButtonStyle& s, double factor, double alpha = 1) {
  cairo_set_source_rgba(cr, s.red * factor, s.green * factor, s.blue * factor, alpha);
}

// Mixes the accent with white: 0 is the accent, 1 is white.
void setTint(cairo_t* cr, const TSButtonStyle& s, double white) {
  cairo_set_source_rgb(cr, s.red + (1 - s.red) * white, s.green + (1 - s.green) * white,
                       s.blue + (1 - s.blue) * white);
}

void drawFace(cairo_t* cr, double cx, double cy, double r, const TSButtonStyle& s) {
  cairo_pattern_t* face = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
  if (s.filled) {
    // A filled face is lit from above, slightly brighter than the accent at the top and darker at
    // the bottom. Only the top can exceed 1 (0.98 * 1.06 is about 1.04), so only it is capped.
    const double top = s.pressed ? 0.86 : 1.06;
    const double bottom = s.pressed ? 0.78 : 0.9;
    cairo_pattern_add_color_stop_rgb(face, 0, std::min(1.0, s.red * top),
                                     std::min(1.0, s.green * top), std::min(1.0, s.blue * top));
    cairo_pattern_add_color_stop_rgb(face, 1, s.red * bottom, s.green * bottom, s.blue * bottom);
  } else {
    const double top = s.pressed ? 0.9 : 1.0;
    const double bottom = s.pressed ? 0.86 : 0.955;
    cairo_pattern_add_color_stop_rgb(face, 0, top, top, top);
    cairo_pattern_add_color_stop_rgb(face, 1, bottom, bottom, bottom);
  }
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  cairo_set_source(cr, face);
  cairo_fill(cr);
  // The context holds its own reference to the pattern while it is the source, so this gives up
  // just the one taken at creation.
  cairo_pattern_destroy(face);

  // The radius is reduced by half the line width, so the outer edge of the outline falls exactly
  // on the edge of the face.
  cairo_arc(cr, cx, cy, r - 0.25, 0, 2 * kPi);
  cairo_set_line_width(cr, 0.5);
  if (s.filled) {
    setShade(cr, s, 0.7, 0.6);
  } else {
    TSSetGrey(cr, 0.78);
  }
  cairo_stroke(cr);
}

}  // namespace

void TSDrawButton(cairo_t* cr, double w, double h, const TSButtonStyle& s) {
  const double size = std::min(w, h);
  const double r = size * 0.43;
  const double cx = w / 2;
  // The face sits a little above the middle, leaving room for the shadow. On a 100-point canvas
  // its centre is at 48, or 49.2 when pressed, while the shadow's offset shrinks from 3 to 1.2, so
  // the button seems to sink.
  const double cy = h / 2 - size * 0.02 + (s.pressed ? size * 0.012 : 0);
  TSDiscShadow(cr, cx, cy + size * (s.pressed ? 0.012 : 0.03), r,
               size * (s.pressed ? 0.025 : 0.05));
  drawFace(cr, cx, cy, r, s);
  // The icon call takes no colour and uses the current source, so this must follow drawFace, which
  // changes it.
  if (s.filled) {
    cairo_set_source_rgba(cr, 1, 1, 1, s.pressed ? 0.88 : 1);
  } else if (s.pressed) {
    setShade(cr, s, 0.8);
  } else {
    setTint(cr, s, 0.0);
  }
  TSDrawButtonIcon(cr, s.icon, cx, cy, r * (s.filled ? 1.1 : 1.35));
}

void TSDrawFocusRing(cairo_t* cr, double w, double h) {
  const double u = std::min(w, h);
  const double r = u * 0.44;
  // A soft halo under a crisp ring in the sky blue of the interface.
  for (int i = 4; i >= 1; --i) {
    cairo_new_path(cr);
    cairo_arc(cr, w / 2, h / 2, r, 0, 2 * std::numbers::pi);
    cairo_set_line_width(cr, u * (0.05 + 0.025 * i));
    cairo_set_source_rgba(cr, 20 / 255.0, 170 / 255.0, 225 / 255.0, 0.08);
    cairo_stroke(cr);
  }
  // Starting a new path keeps a leftover current point from being joined to the circle by a stray
  // line.
  cairo_new_path(cr);
  cairo_arc(cr, w / 2, h / 2, r, 0, 2 * std::numbers::pi);
  cairo_set_line_width(cr, u * 0.05);
  cairo_set_source_rgb(cr, 20 / 255.0, 150 / 255.0, 215 / 255.0);
  cairo_stroke(cr);
}
