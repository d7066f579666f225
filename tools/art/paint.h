// Small drawing helpers shared by the orb, marker and button art.
#pragma once

#include <cairo.h>

/// Sets an opaque or translucent grey as the source.
void TSSetGrey(cairo_t* cr, double value, double alpha = 1);
/// Adds a rounded rectangle to the path.
void TSRoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
/// Adds a horizontal bar with an arrow head at each end, centred on (cx, cy).
void TSDoubleArrow(cairo_t* cr, double cx, double cy, double length, double thickness, double head);
/// Fills the current path as a marker: a soft shadow, a white body and a dark hairline, so
/// the shape reads on light and dark orbs alike. `unit` is the canvas size the art is made for.
void TSPaintMarker(cairo_t* cr, double unit);
/// A soft drop shadow under a disc, faked with stacked translucent discs.
void TSDiscShadow(cairo_t* cr, double cx, double cy, double radius, double spread);
