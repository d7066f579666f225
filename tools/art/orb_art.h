// The orb body and the kind markers drawn over it. Each draws into a w × h point canvas; the
// art is white and light grey so that a full tint gives it the sprite's colour.
#pragma once

#include <cairo.h>

/// The glossy ball every orb, clone and highlight uses.
void TSDrawOrb(cairo_t* cr, double w, double h);
/// The dual-colour marker: a glossy white core that the second colour tints.
void TSDrawSecondOrb(cairo_t* cr, double w, double h);
/// The counter marker: a padlock showing `digit`.
void TSDrawLockCounter(cairo_t* cr, double w, double h, int digit);
/// The chameleon marker: a swirl.
void TSDrawChameleonOrb(cairo_t* cr, double w, double h);
/// The bomb that clears its row and column: a cross with arrow heads.
void TSDrawPlusBomb(cairo_t* cr, double w, double h);
/// The line bomb: a double arrow (turned a quarter for the column bomb).
void TSDrawMinusBomb(cairo_t* cr, double w, double h);
/// The bomb that clears three lines: three stacked double arrows.
void TSDrawRectBomb(cairo_t* cr, double w, double h);
/// The bomb that clears a colour: an eight-pointed star.
void TSDrawRemoveColorBomb(cairo_t* cr, double w, double h);
