// The orb body and the kind markers drawn over it.
#include "orb_art.h"

#include <cmath>
#include <numbers>
#include <string>

#include "paint.h"

namespace {

// Paints the orb and its markers in greys, centred in a w by h canvas and scaled by the shorter
// side, so shapes stay undistorted. The two balls share drawGlossyBall; the padlock's body and the
// bombs build a path and pass it to TSPaintMarker, which adds shadow, white fill and outline and
// uses the path up. Layers are painted from back to front, so the order of calls matters.
constexpr double kPi = std::numbers::pi;

void addGradientStop(cairo_pattern_t* p, double at, double grey, double alpha = 1) {
  cairo_pattern_add_color_stop_rgba(p, at, grey, grey, grey, alpha);
}

// A disc shaded like a lit ball: bright upper left, darker rim, a bounce light at the bottom and
// a crisp specular cap. Used for the orb and for the dual-colour core.
void drawGlossyBall(cairo_t* cr, double cx, double cy, double r) {
  // The bright centre sits up and to the left, and the outer circle of 1.02 r puts the rim just
  // short of the darkest stop.
  cairo_pattern_t* body =
      cairo_pattern_create_radial(cx - 0.3 * r, cy - 0.38 * r, 0, cx, cy, 1.02 * r);
  addGradientStop(body, 0.0, 1.0);
  addGradientStop(body, 0.45, 0.93);
  addGradientStop(body, 0.85, 0.76);
  addGradientStop(body, 1.0, 0.66);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  cairo_set_source(cr, body);
  cairo_fill(cr);
  // The context keeps its own reference while the pattern is its source, so releasing ours here is
  // enough to avoid a leak.
  cairo_pattern_destroy(body);

  // Light bounced from below gives the lower edge some body.
  cairo_pattern_t* bounce =
      cairo_pattern_create_radial(cx, cy + 0.95 * r, 0, cx, cy + 0.95 * r, 0.75 * r);
  addGradientStop(bounce, 0, 1, 0.45);
  addGradientStop(bounce, 1, 1, 0);
  // The glow reaches 0.75 r around a point near the bottom edge, so the clip keeps it from
  // spilling out of the disc; the restore then lifts the clip.
  cairo_save(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  cairo_clip(cr);
  cairo_set_source(cr, bounce);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_pattern_destroy(bounce);

  // Specular cap: an ellipse fading downwards.
  cairo_save(cr);
  cairo_translate(cr, cx - 0.08 * r, cy - 0.5 * r);
  cairo_scale(cr, 0.62 * r, 0.36 * r);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  // Restoring before the fill undoes the scaling but keeps the ellipse, so the gradient below is
  // in canvas units. It runs from cy - 0.86 r to cy - 0.14 r, exactly the ellipse's top and
  // bottom.
  cairo_restore(cr);
  cairo_pattern_t* cap = cairo_pattern_create_linear(0, cy - 0.86 * r, 0, cy - 0.14 * r);
  addGradientStop(cap, 0, 1, 0.95);
  addGradientStop(cap, 1, 1, 0.05);
  cairo_set_source(cr, cap);
  cairo_fill(cr);
  cairo_pattern_destroy(cap);

  // A hairline rim keeps the edge crisp against the white board.
  cairo_arc(cr, cx, cy, r - 0.35, 0, 2 * kPi);
  // Half this width equals the 0.35 inset, so the stroke's outer edge lands exactly on r.
  cairo_set_line_width(cr, 0.7);
  TSSetGrey(cr, 0.5, 0.45);
  cairo_stroke(cr);
}

}  // namespace

void TSDrawOrb(cairo_t* cr, double w, double h) {
  drawGlossyBall(cr, w / 2, h / 2, std::min(w, h) / 2 - 0.5);
}

void TSDrawSecondOrb(cairo_t* cr, double w, double h) {
  const double r = std::min(w, h) * 0.27;
  TSDiscShadow(cr, w / 2, h / 2 + r * 0.08, r, r * 0.18);
  drawGlossyBall(cr, w / 2, h / 2, r);
}

void TSDrawLockCounter(cairo_t* cr, double w, double h, int digit) {
  const double u = std::min(w, h);
  const double cx = w / 2;
  const double bodyW = u * 0.5;
  const double bodyH = u * 0.38;
  const double bodyTop = h / 2 - u * 0.06;
  // Shackle: an arch standing on the body, drawn as a thick outlined stroke.
  const double shackleR = u * 0.135;
  const double shackleY = bodyTop - u * 0.02;
  // The flat ends stop 0.02 u inside the body, which is painted afterwards and hides them.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  auto shackle = [&] {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - shackleR, bodyTop + u * 0.02);
    cairo_line_to(cr, cx - shackleR, shackleY);
    cairo_arc(cr, cx, shackleY, shackleR, kPi, 2 * kPi);
    cairo_line_to(cr, cx + shackleR, bodyTop + u * 0.02);
  };
  shackle();
  // The wide dark pass goes under the 0.06 u light one, leaving 0.02 u of outline on each side.
  // Each stroke consumes the path, hence the lambda that rebuilds it.
  cairo_set_line_width(cr, u * 0.1);
  TSSetGrey(cr, 0.16, 0.55);
  cairo_stroke(cr);
  shackle();
  cairo_set_line_width(cr, u * 0.06);
  TSSetGrey(cr, 0.96);
  cairo_stroke(cr);

  TSRoundedRect(cr, cx - bodyW / 2, bodyTop, bodyW, bodyH, u * 0.07);
  TSPaintMarker(cr, u);

  const std::string text = std::to_string(digit);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, u * 0.3);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing,
                bodyTop + bodyH / 2 - ext.height / 2 - ext.y_bearing);
  TSSetGrey(cr, 0.2);
  cairo_show_text(cr, text.c_str());
}

void TSDrawChameleonOrb(cairo_t* cr, double w, double h) {
  const double u = std::min(w, h);
  const double cx = w / 2;
  const double cy = h / 2;
  // An Archimedean spiral of two turns.
  auto spiral = [&] {
    cairo_new_path(cr);
    const int steps = 120;
    for (int i = 0; i <= steps; ++i) {
      const double t = static_cast<double>(i) / steps;
      const double angle = t * 4 * kPi;
      // Turns lie 0.125 u apart, just more than the broadest stroke of 0.115 u; a thicker stroke
      // or more turns in the same radius would make them run together.
      const double radius = u * (0.03 + 0.25 * t);
      const double x = cx + radius * std::cos(angle);
      const double y = cy + radius * std::sin(angle);
      if (i == 0) {
        cairo_move_to(cr, x, y);
      } else {
        cairo_line_to(cr, x, y);
      }
    }
  };
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  spiral();
  cairo_set_line_width(cr, u * 0.115);
  TSSetGrey(cr, 0, 0.12);
  cairo_stroke(cr);
  spiral();
  cairo_set_line_width(cr, u * 0.09);
  TSSetGrey(cr, 0.16, 0.55);
  cairo_stroke(cr);
  spiral();
  cairo_set_line_width(cr, u * 0.055);
  TSSetGrey(cr, 1);
  cairo_stroke(cr);
}

void TSDrawPlusBomb(cairo_t* cr, double w, double h) {
  const double u = std::min(w, h);
  const double reach = u * 0.32;
  const double bar = u * 0.065;
  const double head = u * 0.14;
  const double wing = head * 0.9;
  // One outline of four arrow-tipped arms, so the hairline has no inner crossings.
  const double arm[6][2] = {{bar, -bar}, {reach - head, -bar}, {reach - head, -wing},
                            {reach, 0},  {reach - head, wing}, {reach - head, bar}};
  cairo_new_path(cr);
  for (int k = 0; k < 4; ++k) {
    const double c = std::cos(k * kPi / 2);
    const double s = std::sin(k * kPi / 2);
    // The last point of one arm leads straight to (bar, bar), which is the next arm's first point
    // after a quarter turn, so the arms join without separate corner points.
    for (const auto& p : arm) {
      cairo_line_to(cr, w / 2 + p[0] * c - p[1] * s, h / 2 + p[0] * s + p[1] * c);
    }
  }
  cairo_close_path(cr);
  TSPaintMarker(cr, u);
}

void TSDrawMinusBomb(cairo_t* cr, double w, double h) {
  const double u = std::min(w, h);
  cairo_new_path(cr);
  TSDoubleArrow(cr, w / 2, h / 2, u * 0.66, u * 0.15, u * 0.16);
  TSPaintMarker(cr, u);
}

void TSDrawRectBomb(cairo_t* cr, double w, double h) {
  const double u = std::min(w, h);
  cairo_new_path(cr);
  // All three arrows go into one path, so their shadows are laid down before any white fill and
  // none darkens a neighbour.
  for (int i = -1; i <= 1; ++i) {
    TSDoubleArrow(cr, w / 2, h / 2 + i * u * 0.17, u * 0.6, u * 0.075, u * 0.11);
  }
  TSPaintMarker(cr, u);
}

void TSDrawRemoveColorBomb(cairo_t* cr, double w, double h) {
  const double u = std::min(w, h);
  const int points = 8;
  cairo_new_path(cr);
  for (int i = 0; i < 2 * points; ++i) {
    // Sixteen points, 22.5 degrees apart, alternate between tip and notch, starting with a tip
    // straight up.
    const double radius = (i % 2 == 0) ? u * 0.31 : u * 0.14;
    const double angle = -kPi / 2 + i * kPi / points;
    const double x = w / 2 + radius * std::cos(angle);
    const double y = h / 2 + radius * std::sin(angle);
    if (i == 0) {
      cairo_move_to(cr, x, y);
    } else {
      cairo_line_to(cr, x, y);
    }
  }
  cairo_close_path(cr);
  TSPaintMarker(cr, u);
  // A small dark hub marks it as a bomb rather than a sparkle.
  cairo_arc(cr, w / 2, h / 2, u * 0.06, 0, 2 * kPi);
  TSSetGrey(cr, 0.25, 0.8);
  cairo_fill(cr);
}
