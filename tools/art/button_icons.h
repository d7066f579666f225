// Icons of the round buttons.
#pragma once

#include <cairo.h>

#include "button_art.h"

/// Draws `icon` with the current source inside a box of edge s centred on (cx, cy).
void TSDrawButtonIcon(cairo_t* cr, TSButtonIcon icon, double cx, double cy, double s);
