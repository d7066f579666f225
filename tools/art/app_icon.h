// The program's icon for desktop menus: a tile holding a short row of orbs about to wrap round.
#pragma once

#include <cairo.h>

/// The icon edges written for the desktop's icon theme, in pixels.
inline constexpr int kTSAppIconSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

/// Draws the icon into an s × s point canvas.
void TSDrawAppIcon(cairo_t* cr, double s);
