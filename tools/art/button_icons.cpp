// Icons of the round buttons, each filled or stroked with the current source inside a box of
// edge s centred on (cx, cy).
#include <cmath>
#include <numbers>

#include "button_art.h"
#include "button_icons.h"
#include "color_marks.h"
#include "paint.h"

namespace {

// Turns an icon value into cairo shapes painted with whatever source the caller has set.
// TSDrawButtonIcon empties the current path and hands over to one helper, which places its points
// as fractions of s around (cx, cy), so an icon scales to any size. Some helpers leave their line
// width, cap, join or font set, so a caller that minds must save and restore the context.
constexpr double kPi = std::numbers::pi;

void play(cairo_t* cr, double cx, double cy, double s) {
  // Optically centred: the triangle's centroid sits on the centre.
  const double h = s * 0.62;
  // A third of w goes left of cx and two thirds go right, so the three x offsets sum to zero: with
  // s = 100, w is 55.8 and they are -18.6, 37.2 and -18.6.
  const double w = h * 0.9;
  cairo_move_to(cr, cx - w / 3, cy - h / 2);
  cairo_line_to(cr, cx + 2 * w / 3, cy);
  cairo_line_to(cr, cx - w / 3, cy + h / 2);
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, s * 0.08);
  cairo_stroke_preserve(cr);
  cairo_fill(cr);
}

void replay(cairo_t* cr, double cx, double cy, double s) {
  const double r = s * 0.28;
  const double start = -kPi * 0.2;
  // Cairo's y axis points down, so growing angles run clockwise on screen: from -36 degrees
  // through 279 degrees to 243, leaving an 81-degree gap near the top.
  const double end = start + kPi * 1.55;
  cairo_set_line_width(cr, s * 0.1);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_arc(cr, cx, cy, r, start, end);
  cairo_stroke(cr);
  // Arrow head at the end of the arc, pointing on round (clockwise on screen) into the gap.
  const double hx = cx + r * std::cos(end);
  const double hy = cy + r * std::sin(end);
  // (tx, ty) is the direction of travel at the arc's end and (nx, ny) points away from the centre.
  // The tip lies 0.15 s ahead, the base corners 0.07 s behind and 0.14 s to either side.
  const double tx = -std::sin(end);
  const double ty = std::cos(end);
  const double nx = std::cos(end);
  const double ny = std::sin(end);
  const double len = s * 0.2;
  cairo_move_to(cr, hx + tx * len * 0.75, hy + ty * len * 0.75);
  cairo_line_to(cr, hx - tx * len * 0.35 + nx * len * 0.7, hy - ty * len * 0.35 + ny * len * 0.7);
  cairo_line_to(cr, hx - tx * len * 0.35 - nx * len * 0.7, hy - ty * len * 0.35 - ny * len * 0.7);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void podium(cairo_t* cr, double cx, double cy, double s) {
  const double bar = s * 0.2;
  const double gap = s * 0.05;
  const double base = cy + s * 0.3;
  const double heights[3] = {s * 0.38, s * 0.58, s * 0.28};
  for (int i = 0; i < 3; ++i) {
    // i - 1 gives -1, 0 and 1, so the bars centre at cx - 0.25 s, cx and cx + 0.25 s, with the
    // tallest in the middle.
    const double x = cx + (i - 1) * (bar + gap) - bar / 2;
    TSRoundedRect(cr, x, base - heights[i], bar, heights[i], s * 0.03);
  }
  cairo_fill(cr);
}

void trophy(cairo_t* cr, double cx, double cy, double s) {
  const double top = cy - s * 0.3;
  const double cupW = s * 0.42;
  // Cup: a bowl from a straight rim down to a rounded bottom.
  cairo_move_to(cr, cx - cupW / 2, top);
  cairo_line_to(cr, cx + cupW / 2, top);
  cairo_curve_to(cr, cx + cupW / 2, top + s * 0.3, cx + cupW * 0.2, top + s * 0.36, cx,
                 top + s * 0.36);
  cairo_curve_to(cr, cx - cupW * 0.2, top + s * 0.36, cx - cupW / 2, top + s * 0.3, cx - cupW / 2,
                 top);
  cairo_fill(cr);
  // Handles.
  cairo_set_line_width(cr, s * 0.06);
  cairo_arc(cr, cx - cupW / 2, top + s * 0.1, s * 0.09, kPi / 2, 3 * kPi / 2);
  cairo_stroke(cr);
  cairo_arc(cr, cx + cupW / 2, top + s * 0.1, s * 0.09, -kPi / 2, kPi / 2);
  cairo_stroke(cr);
  // Stem and base.
  cairo_rectangle(cr, cx - s * 0.04, top + s * 0.34, s * 0.08, s * 0.14);
  TSRoundedRect(cr, cx - s * 0.16, top + s * 0.48, s * 0.32, s * 0.1, s * 0.03);
  cairo_fill(cr);
}

void home(cairo_t* cr, double cx, double cy, double s) {
  const double w = s * 0.56;
  const double roofTop = cy - s * 0.32;
  const double eaves = cy - s * 0.04;
  const double bottom = cy + s * 0.3;
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, s * 0.08);
  cairo_move_to(cr, cx - w / 2 - s * 0.04, eaves + s * 0.04);
  cairo_line_to(cr, cx, roofTop);
  cairo_line_to(cr, cx + w / 2 + s * 0.04, eaves + s * 0.04);
  cairo_stroke(cr);
  // The body peaks below the roof stroke, leaving a thin slit that narrows towards the walls. The
  // door is a notch in this outline, so what lies behind shows through.
  cairo_move_to(cr, cx - w * 0.36, eaves - s * 0.02);
  cairo_line_to(cr, cx - w * 0.36, bottom);
  cairo_line_to(cr, cx - w * 0.1, bottom);
  cairo_line_to(cr, cx - w * 0.1, cy + s * 0.1);
  cairo_line_to(cr, cx + w * 0.1, cy + s * 0.1);
  cairo_line_to(cr, cx + w * 0.1, bottom);
  cairo_line_to(cr, cx + w * 0.36, bottom);
  cairo_line_to(cr, cx + w * 0.36, eaves - s * 0.02);
  cairo_line_to(cr, cx, cy - s * 0.22);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void letter(cairo_t* cr, double cx, double cy, double s, const char* text) {
  cairo_select_font_face(cr, "Lato", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, s * 0.78);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text, &ext);
  // Subtracting the bearings centres the inked box rather than the text origin: ink 20 wide with
  // an x bearing of 2 starts from cx - 12 and covers cx - 10 to cx + 10.
  cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing);
  cairo_show_text(cr, text);
}

void gear(cairo_t* cr, double cx, double cy, double s) {
  const int teeth = 8;
  const double outer = s * 0.36;
  const double inner = s * 0.27;
  // Points fall every 11.25 degrees, and i / 4 relies on integer division for the tooth number: i
  // = 5 gives 1.25 teeth, or 56.25 degrees, on the outer radius.
  for (int i = 0; i < teeth * 4; ++i) {
    // Each tooth: rise, top, fall, valley, a quarter of the tooth's angle each.
    const double angle = (i / 4 + (i % 4) * 0.25) * 2 * kPi / teeth;
    const double r = (i % 4 == 1 || i % 4 == 2) ? outer : inner;
    cairo_line_to(cr, cx + r * std::cos(angle), cy + r * std::sin(angle));
  }
  cairo_close_path(cr);
  cairo_new_sub_path(cr);
  // Running against the rim's direction cancels the winding number under cairo's default fill
  // rule, so the hub stays a hole. Without the new sub-path a line would join rim and hub.
  cairo_arc_negative(cr, cx, cy, s * 0.11, 0, -2 * kPi);
  cairo_fill(cr);
}

void info(cairo_t* cr, double cx, double cy, double s) {
  cairo_arc(cr, cx, cy - s * 0.24, s * 0.065, 0, 2 * kPi);
  cairo_fill(cr);
  TSRoundedRect(cr, cx - s * 0.055, cy - s * 0.1, s * 0.11, s * 0.4, s * 0.04);
  cairo_fill(cr);
}

void speaker(cairo_t* cr, double cx, double cy, double s, bool off) {
  const double left = cx - s * 0.32;
  cairo_move_to(cr, left, cy - s * 0.1);
  cairo_line_to(cr, left + s * 0.13, cy - s * 0.1);
  cairo_line_to(cr, left + s * 0.3, cy - s * 0.26);
  cairo_line_to(cr, left + s * 0.3, cy + s * 0.26);
  cairo_line_to(cr, left + s * 0.13, cy + s * 0.1);
  cairo_line_to(cr, left, cy + s * 0.1);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_set_line_width(cr, s * 0.065);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  const double ox = left + s * 0.3;
  // The cross takes the place of the sound waves, centred 0.2 s right of cx, and the early return
  // keeps both from being drawn.
  if (off) {
    const double x = cx + s * 0.2;
    const double d = s * 0.11;
    cairo_move_to(cr, x - d, cy - d);
    cairo_line_to(cr, x + d, cy + d);
    cairo_move_to(cr, x + d, cy - d);
    cairo_line_to(cr, x - d, cy + d);
    cairo_stroke(cr);
    return;
  }
  for (int i = 1; i <= 2; ++i) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, ox, cy, s * 0.13 * i + s * 0.02, -kPi / 4, kPi / 4);
    cairo_stroke(cr);
  }
}

// Three of the colour symbols side by side.
void colorMarks(cairo_t* cr, double cx, double cy, double s) {
  // The numbers are colour indices of TSColorMarkPath: triangle, square and heart. It only adds
  // outlines, so the one fill paints all three.
  TSColorMarkPath(cr, 0, cx - s * 0.22, cy - s * 0.13, s * 0.3);
  TSColorMarkPath(cr, 2, cx + s * 0.22, cy - s * 0.13, s * 0.3);
  TSColorMarkPath(cr, 7, cx, cy + s * 0.2, s * 0.3);
  cairo_fill(cr);
}

// A lightning bolt inside a soft ring: the flashes, made gentle.
void calmFlashes(cairo_t* cr, double cx, double cy, double s) {
  cairo_set_line_width(cr, s * 0.07);
  cairo_arc(cr, cx, cy, s * 0.36, 0, 2 * kPi);
  cairo_stroke(cr);
  const double bolt[7][2] = {{0.06, -0.28}, {-0.14, 0.04}, {0.0, 0.04},  {-0.06, 0.28},
                             {0.14, -0.06}, {0.0, -0.06},  {0.06, -0.28}};
  cairo_move_to(cr, cx + bolt[0][0] * s, cy + bolt[0][1] * s);
  for (const auto& p : bolt) cairo_line_to(cr, cx + p[0] * s, cy + p[1] * s);
  cairo_close_path(cr);
  cairo_fill(cr);
}

}  // namespace

// The path is emptied first because several helpers open with an arc or a line_to, which cairo
// would join to a point left over from the caller. A value with no case draws nothing.
void TSDrawButtonIcon(cairo_t* cr, TSButtonIcon icon, double cx, double cy, double s) {
  cairo_new_path(cr);
  switch (icon) {
    case TSButtonIconPlay:
      play(cr, cx, cy, s);
      break;
    case TSButtonIconReplay:
      replay(cr, cx, cy, s);
      break;
    case TSButtonIconPodium:
      podium(cr, cx, cy, s);
      break;
    case TSButtonIconTrophy:
      trophy(cr, cx, cy, s);
      break;
    case TSButtonIconHome:
      home(cr, cx, cy, s);
      break;
    case TSButtonIconLetterT:
      letter(cr, cx, cy, s, "t");
      break;
    case TSButtonIconLetterF:
      letter(cr, cx, cy, s, "f");
      break;
    case TSButtonIconGear:
      gear(cr, cx, cy, s);
      break;
    case TSButtonIconInfo:
      info(cr, cx, cy, s);
      break;
    case TSButtonIconSoundOn:
      speaker(cr, cx, cy, s, false);
      break;
    case TSButtonIconSoundOff:
      speaker(cr, cx, cy, s, true);
      break;
    case TSButtonIconColorMarks:
      colorMarks(cr, cx, cy, s);
      break;
    case TSButtonIconCalmFlashes:
      calmFlashes(cr, cx, cy, s);
      break;
  }
}
