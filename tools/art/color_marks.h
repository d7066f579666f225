// The colour marks: one small symbol per orb colour, so that colours that look alike to a
// player who sees colour differently still differ by shape.
#pragma once

#include <cairo.h>

/// Number of marked colours (the eight playing colours and the rare black one).
inline constexpr int kTSColorMarkCount = 9;

/// Adds the outline of colour `color`'s symbol, fitting a box of edge s centred on (cx, cy).
void TSColorMarkPath(cairo_t* cr, int color, double cx, double cy, double s);
/// The image "ColorMark-N": the symbol painted as a marker in the middle of an orb-sized canvas.
void TSDrawColorMark(cairo_t* cr, double w, double h, int color);
