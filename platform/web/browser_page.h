// The game's frame loop inside a browser page: one frame per animation frame, and the page's
// life as the application's (hidden: background, so the game pauses and saves; shown again:
// foreground; closed: terminate).
#pragma once

#include "engine/frame_client.h"
#include "platform/sdl/frame_loop.h"

/// Settings SDL must have before it starts in a page: keys only while the game has the focus,
/// so the browser keeps its own shortcuts; no quitting by Escape, a page has nothing to quit to.
void TSPrepareBrowserPage();

/// Hands the loop to the browser and returns at once; the page then calls it every frame and
/// tells `client` of the page's visibility and closing. Both must live as long as the page.
void TSRunInBrowserPage(TSFrameLoop& loop, TSFrameClient& client);
