// The nine colour symbols. Their silhouettes differ in corners, holes and symmetry rather than
// in size, so each still reads when it is drawn small in the corner of a special orb.
#include "color_marks.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "paint.h"

namespace {

constexpr double kPi = std::numbers::pi;

void star(cairo_t* cr, double cx, double cy, double outer, double inner) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < 10; ++i) {
    const double r = (i % 2 == 0) ? outer : inner;
    const double a = -kPi / 2 + i * kPi / 5;
    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

void cross(cairo_t* cr, double cx, double cy, double s) {
  // A plus of twelve corners turned an eighth of a turn.
  const double arm = s * 0.5;
  const double bar = s * 0.14;
  const double pts[12][2] = {{bar, -bar},  {arm, -bar},  {arm, bar},   {bar, bar},
                             {bar, arm},   {-bar, arm},  {-bar, bar},  {-arm, bar},
                             {-arm, -bar}, {-bar, -bar}, {-bar, -arm}, {bar, -arm}};
  const double c = std::cos(kPi / 4);
  cairo_new_sub_path(cr);
  for (const auto& p : pts) cairo_line_to(cr, cx + (p[0] - p[1]) * c, cy + (p[0] + p[1]) * c);
  cairo_close_path(cr);
}

// Two bars: the hole between them keeps it apart from the solid shapes.
void bars(cairo_t* cr, double cx, double cy, double s) {
  const double w = s * 0.84;
  const double h = s * 0.24;
  TSRoundedRect(cr, cx - w / 2, cy - s * 0.31, w, h, h * 0.3);
  TSRoundedRect(cr, cx - w / 2, cy + s * 0.07, w, h, h * 0.3);
}

void heart(cairo_t* cr, double cx, double cy, double s) {
  const double r = s * 0.25;
  const double top = cy - s * 0.2;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx, cy + s * 0.46);
  cairo_curve_to(cr, cx - s * 0.2, cy + s * 0.28, cx - 2 * r, cy + s * 0.08, cx - 2 * r, top);
  cairo_arc(cr, cx - r, top, r, kPi, 2 * kPi);
  cairo_arc(cr, cx + r, top, r, kPi, 2 * kPi);
  cairo_curve_to(cr, cx + 2 * r, cy + s * 0.08, cx + s * 0.2, cy + s * 0.28, cx, cy + s * 0.46);
  cairo_close_path(cr);
}

void crescent(cairo_t* cr, double cx, double cy, double s) {
  const double r = s * 0.46;
  const double inner = s * 0.38;
  const double shift = s * 0.26;
  // The outer arc's ends are where the two circles meet.
  const double d = shift;
  const double x = (d * d + r * r - inner * inner) / (2 * d);
  const double half = std::acos(std::clamp(x / r, -1.0, 1.0));
  const double innerHalf = std::atan2(std::sqrt(std::max(0.0, r * r - x * x)), x - d);
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, half, 2 * kPi - half);
  cairo_arc_negative(cr, cx + d, cy, inner, 2 * kPi - innerHalf, innerHalf);
  cairo_close_path(cr);
}

}  // namespace

void TSColorMarkPath(cairo_t* cr, int color, double cx, double cy, double s) {
  switch (color) {
    case 0:  // green: triangle
      cairo_new_sub_path(cr);
      cairo_move_to(cr, cx, cy - s * 0.48);
      cairo_line_to(cr, cx + s * 0.5, cy + s * 0.4);
      cairo_line_to(cr, cx - s * 0.5, cy + s * 0.4);
      cairo_close_path(cr);
      break;
    case 1:  // yellow: ring (the inner circle runs the other way round, so it is a hole)
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx, cy, s * 0.44, 0, 2 * kPi);
      cairo_close_path(cr);
      cairo_new_sub_path(cr);
      cairo_arc_negative(cr, cx, cy, s * 0.22, 2 * kPi, 0);
      cairo_close_path(cr);
      break;
    case 2:  // bronze: square
      cairo_rectangle(cr, cx - s * 0.36, cy - s * 0.36, s * 0.72, s * 0.72);
      break;
    case 3:  // orange: hourglass, two triangles meeting at their tips
      cairo_new_sub_path(cr);
      cairo_move_to(cr, cx - s * 0.4, cy - s * 0.46);
      cairo_line_to(cr, cx + s * 0.4, cy - s * 0.46);
      cairo_line_to(cr, cx + s * 0.06, cy);
      cairo_line_to(cr, cx + s * 0.4, cy + s * 0.46);
      cairo_line_to(cr, cx - s * 0.4, cy + s * 0.46);
      cairo_line_to(cr, cx - s * 0.06, cy);
      cairo_close_path(cr);
      break;
    case 4:  // red: cross
      cross(cr, cx, cy, s);
      break;
    case 5:  // light blue: two bars
      bars(cr, cx, cy, s);
      break;
    case 6:  // navy: star
      star(cr, cx, cy, s * 0.52, s * 0.22);
      break;
    case 7:  // pink: heart
      heart(cr, cx, cy, s);
      break;
    case 8:  // black: crescent
      crescent(cr, cx, cy, s);
      break;
    default:
      break;
  }
}

void TSDrawColorMark(cairo_t* cr, double w, double h, int color) {
  const double u = std::min(w, h);
  cairo_new_path(cr);
  TSColorMarkPath(cr, color, w / 2, h / 2, u * 0.44);
  TSPaintMarker(cr, u);
}
