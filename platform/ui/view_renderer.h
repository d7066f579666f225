// Draws a tree of views onto a canvas: each view's content in its own coordinates, placed by
// its centre and rotation, children over their parent, alpha multiplied down the tree.
#pragma once

#include "platform/ui/canvas.h"
#include "platform/ui/view.h"

/// Draws a view and its visible subviews; the root's frame is taken in window coordinates.
void TSDrawViewTree(const TSView& root, TSCanvas& canvas);
