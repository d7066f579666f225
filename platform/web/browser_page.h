// The game's frame loop inside a browser page: one frame per animation frame, and the page's
// life as the application's (hidden: background, so the game pauses and saves; shown again:
// foreground; closed: terminate).
#pragma once

#include <functional>

struct SDL_Renderer;

#include "engine/frame_client.h"
#include "platform/sdl/frame_loop.h"

/// Settings SDL must have before it starts in a page: keys only while the game's canvas has the
/// focus, so the browser keeps its own shortcuts and the page's text box its own keys.
void TSPrepareBrowserPage();

/// The whole pixels a point the game draws its scene at: enough for the canvas's device pixels
/// (3.7 on a phone 390 points wide at 3 device pixels a point: 4), 2 at least (the art's finest),
/// 4 at most.
int TSPagePixelsPerPoint(float sceneWidth);

/// Says on the page's console, in one line, what the game draws with: WebGL, or SDL's software
/// renderer when the browser gives the page no WebGL.
void TSReportPageRenderer(SDL_Renderer* renderer);

/// Hands the loop to the browser and returns at once; the page then calls it every frame (and
/// `afterFrame` after it) and tells `client` of the page's visibility and closing. All must live
/// as long as the page.
void TSRunInBrowserPage(TSFrameLoop& loop, TSFrameClient& client,
                        std::function<void()> afterFrame = {});
