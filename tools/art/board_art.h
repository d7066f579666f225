// Images the board draws itself.
#pragma once

#include <cairo.h>

/// A vertical gradient from opaque white at the top to transparent at the bottom; the board
/// tints it for the overflow warning.
void TSDrawTopGradient(cairo_t* cr, double w, double h);
