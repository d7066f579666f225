// The program's icon: a rounded white tile, a soft shaded bar like the held row, and three orbs
// in the game's colours, the last one wrapping round from the right edge to the left. Small sizes
// drop the detail that would only blur.
#include "app_icon.h"

#include <numbers>

#include "orb_art.h"
#include "paint.h"

namespace {

struct Rgb {
  double r, g, b;
};

// Green, orange and light blue of the orbs.
constexpr Rgb kColors[] = {{63 / 255.0, 184 / 255.0, 120 / 255.0},
                           {255 / 255.0, 184 / 255.0, 0},
                           {5 / 255.0, 209 / 255.0, 251 / 255.0}};

// One orb: the glossy ball multiplied by a colour, as the game tints its sprite.
void tintedOrb(cairo_t* cr, double cx, double cy, double d, const Rgb& tint) {
  cairo_save(cr);
  cairo_translate(cr, cx - d / 2, cy - d / 2);
  cairo_push_group(cr);
  TSDrawOrb(cr, d, d);
  cairo_pattern_t* ball = cairo_pop_group(cr);
  cairo_push_group(cr);
  cairo_set_source(cr, ball);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
  cairo_set_source_rgb(cr, tint.r, tint.g, tint.b);
  cairo_mask(cr, ball);
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
  cairo_pattern_destroy(ball);
  cairo_restore(cr);
}

}  // namespace

void TSDrawAppIcon(cairo_t* cr, double s) {
  const double margin = s * 0.06;
  const double tile = s - 2 * margin;
  TSRoundedRect(cr, margin, margin, tile, tile, tile * 0.22);
  cairo_pattern_t* face = cairo_pattern_create_linear(0, margin, 0, margin + tile);
  cairo_pattern_add_color_stop_rgb(face, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(face, 1, 0.9, 0.92, 0.94);
  cairo_set_source(cr, face);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(face);
  cairo_set_line_width(cr, s >= 48 ? s * 0.012 : 1);
  TSSetGrey(cr, 0.55, 0.6);
  cairo_stroke(cr);

  // The held row: a shaded bar across the tile, the orbs on it, the last cut by the edge.
  const double d = tile * 0.3;
  const double cy = s / 2;
  cairo_save(cr);
  TSRoundedRect(cr, margin, margin, tile, tile, tile * 0.22);
  cairo_clip(cr);
  cairo_rectangle(cr, margin, cy - d * 0.62, tile, d * 1.24);
  TSSetGrey(cr, 0.48, 0.16);
  cairo_fill(cr);
  // The last orb stands on the right edge and shows its other half on the left one.
  const double step = tile * 0.34;
  const double first = margin + tile * 0.34;
  for (int i = 0; i < 3; ++i) tintedOrb(cr, first + i * step, cy, d, kColors[i]);
  tintedOrb(cr, first + 2 * step - tile, cy, d, kColors[2]);
  cairo_restore(cr);
}
