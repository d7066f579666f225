// Small drawing helpers shared by the orb, marker and button art.
#include "paint.h"

#include <numbers>

// Sets greys, adds outlines to the current path and paints them. The two outline helpers only
// extend the path, so several shapes can be collected before one call of TSPaintMarker, which
// draws them together and leaves the path empty.
void TSSetGrey(cairo_t* cr, double value, double alpha) {
  cairo_set_source_rgba(cr, value, value, value, alpha);
}

// The arcs run clockwise from the top right and cairo links them with the straight edges. The
// radius must not exceed half the shorter side, or the corners overlap.
void TSRoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
  const double pi = std::numbers::pi;
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - radius, y + radius, radius, -pi / 2, 0);
  cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, pi / 2);
  cairo_arc(cr, x + radius, y + h - radius, radius, pi / 2, pi);
  cairo_arc(cr, x + radius, y + radius, radius, pi, 3 * pi / 2);
  cairo_close_path(cr);
}

void TSDoubleArrow(cairo_t* cr, double cx, double cy, double length, double thickness,
                   double head) {
  const double half = length / 2;
  const double bar = thickness / 2;
  const double wing = head * 0.9;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx - half, cy);
  cairo_line_to(cr, cx - half + head, cy - wing);
  cairo_line_to(cr, cx - half + head, cy - bar);
  cairo_line_to(cr, cx + half - head, cy - bar);
  cairo_line_to(cr, cx + half - head, cy - wing);
  cairo_line_to(cr, cx + half, cy);
  cairo_line_to(cr, cx + half - head, cy + wing);
  cairo_line_to(cr, cx + half - head, cy + bar);
  cairo_line_to(cr, cx - half + head, cy + bar);
  cairo_line_to(cr, cx - half + head, cy + wing);
  cairo_close_path(cr);
}

void TSPaintMarker(cairo_t* cr, double unit) {
  // Strokes consume the path, so a copy is kept to replay; appended under the translation below,
  // it moves down with the shadow.
  cairo_path_t* path = cairo_copy_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Shadow: a few widening translucent strokes, nudged down.
  cairo_save(cr);
  cairo_translate(cr, 0, unit * 0.02);
  for (int i = 3; i >= 1; --i) {
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_set_line_width(cr, unit * 0.028 * i);
    TSSetGrey(cr, 0, 0.07);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  cairo_new_path(cr);
  cairo_append_path(cr, path);
  TSSetGrey(cr, 1);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, unit * 0.022);
  TSSetGrey(cr, 0.16, 0.55);
  cairo_stroke(cr);
  cairo_path_destroy(path);
}

void TSDiscShadow(cairo_t* cr, double cx, double cy, double radius, double spread) {
  const int steps = 6;
  // The discs overlap, so the shade builds up from 3.5% at the rim to about 19% where all six lie
  // on top of each other.
  for (int i = steps; i >= 1; --i) {
    cairo_arc(cr, cx, cy, radius + spread * i / steps, 0, 2 * std::numbers::pi);
    TSSetGrey(cr, 0, 0.035);
    cairo_fill(cr);
  }
}
