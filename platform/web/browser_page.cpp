// The page's frames and lifecycle through emscripten's HTML5 interface and SDL's events.
#include "platform/web/browser_page.h"

#include <SDL.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/main_queue.h"

namespace {

// The last frames' working times, for measurements from the page.
constexpr int kTimedFrames = 600;
constexpr double kFrameMilliseconds = 1000.0 / 60.0;
// A still screen's frames come this far apart at most, so that anything outside the game's
// events changing the picture is still seen soon.
constexpr double kLongestStillWaitMilliseconds = 500;

struct Page {
  TSFrameLoop* loop = nullptr;
  TSFrameClient* client = nullptr;
  std::function<void()> afterFrame;
  bool closed = false;
  double frameMilliseconds[kTimedFrames] = {};
  double frameStarts[kTimedFrames] = {};
  int framesRun = 0;
  bool inFrame = false;
  bool slowed = false;  ///< the loop runs on timeouts, not animation frames
  bool waited = false;  ///< the last frame slowed the loop: the next one follows a wait
  bool woken = false;   ///< something arrived during this frame: the next one comes at once
};

Page& page() {
  static Page instance;
  return instance;
}

// Anything that may change the picture puts the loop back on animation frames at once: the
// next one answers it, as when the loop never slowed. A wait already scheduled is dropped by
// restarting the loop.
void wake() {
  Page& p = page();
  if (p.inFrame) {
    p.woken = true;
    return;
  }
  if (!p.slowed || p.loop->hasEnded()) return;
  p.slowed = false;
  emscripten_pause_main_loop();
  emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
  emscripten_resume_main_loop();
}

// While the picture stays as it is, the browser's 60 animation frames a second and the game's
// step in each are work for nothing: the loop waits instead, to a frame before the next change
// due (the frames from there on are animation frames again, so it comes on time).
void paceAfterFrame() {
  Page& p = page();
  const double still = p.woken ? 0 : p.loop->secondsStill() * 1000;
  const double wait = std::min(still, kLongestStillWaitMilliseconds) - kFrameMilliseconds;
  const bool slow = wait >= kFrameMilliseconds;
  if (slow) {
    emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, static_cast<int>(wait));
  } else if (p.slowed) {
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
  }
  p.slowed = p.waited = slow;
}

void tell(TSInputEvent::Kind kind) {
  TSInputEvent event;
  event.kind = kind;
  if (page().client) page().client->handleInput(event);
}

// A hidden page gets no animation frames, so its game is paused and saved here, at once.
EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  wake();
  tell(event->hidden ? TSInputEvent::Minimized : TSInputEvent::Restored);
  return EM_FALSE;
}

void closeOnce() {
  if (page().closed) return;
  page().closed = true;
  tell(TSInputEvent::Close);
}

// SDL reports the page closing from inside the browser's beforeunload event: the last moment
// the game can save. A closed tab may get no beforeunload; its pagehide comes through
// `tessilo_page_hiding`. Any event may change the picture: it wakes a slowed loop.
int watchEvents(void*, SDL_Event* event) {
  // SDL marks the end of each poll with an event of its own: not news.
  if (event->type != SDL_POLLSENTINEL) wake();
  if (event->type == SDL_APP_TERMINATING) closeOnce();
  return 0;
}

EM_BOOL resized(int, const EmscriptenUiEvent*, void*) {
  wake();
  return EM_FALSE;
}

void frame(void*) {
  Page& p = page();
  const double start = emscripten_get_now();
  p.inFrame = true;
  p.woken = false;
  if (p.waited) p.loop->followsWaitWhileStill();
  const bool more = p.loop->runFrame();
  if (p.afterFrame) p.afterFrame();
  p.inFrame = false;
  p.frameStarts[p.framesRun % kTimedFrames] = start;
  p.frameMilliseconds[p.framesRun++ % kTimedFrames] = emscripten_get_now() - start;
  if (p.framesRun == 1) emscripten_run_script("Module.tessiloFirstFrame = performance.now()");
  if (!more) {
    emscripten_cancel_main_loop();
    return;
  }
  paceAfterFrame();
}

}  // namespace

void TSPrepareBrowserPage() {
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
  // The canvas has the scene's aspect to a device pixel: what is left over is cut, not a bar.
  SDL_SetHint(SDL_HINT_RENDER_LOGICAL_SIZE_MODE, "overscan");
}

int TSPagePixelsPerPoint(float sceneWidth) {
  // The page has sized the canvas (page.js runs first): its width in device pixels.
  const double devicePixels = EM_ASM_DOUBLE({
    return document.getElementById('canvas').getBoundingClientRect().width *
           (window.devicePixelRatio || 1);
  });
  const double perPoint = sceneWidth > 0 ? devicePixels / sceneWidth : 2;
  // A hair under a whole number is that number: a page's sizes are rounded to device pixels.
  return std::clamp(static_cast<int>(std::ceil(perPoint - 0.02)), 2, 4);
}

void TSReportPageRenderer(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  const bool known = SDL_GetRendererInfo(renderer, &info) == 0;
  const bool software = !known || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  float scaleX = 1, scaleY = 1;
  SDL_RenderGetScale(renderer, &scaleX, &scaleY);
  int logicalW = 0, logicalH = 0;
  SDL_RenderGetLogicalSize(renderer, &logicalW, &logicalH);
  std::printf("tessilo: drawing with %s, %d x %d pixels (the scene's %d x %d scaled %.3g)\n",
              software ? "the software renderer (no WebGL)" : "WebGL", width, height, logicalW,
              logicalH, static_cast<double>(scaleX));
}

void TSRunInBrowserPage(TSFrameLoop& loop, TSFrameClient& client,
                        std::function<void()> afterFrame) {
  page().loop = &loop;
  page().client = &client;
  page().afterFrame = std::move(afterFrame);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibilityChanged);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, resized);
  SDL_AddEventWatch(watchEvents, nullptr);
  TSMainQueue::shared().setOnPost(wake);
  // Frames at the page's own rate (0: requestAnimationFrame); main returns to the browser.
  emscripten_set_main_loop_arg(frame, nullptr, 0, EM_FALSE);
}

/// The page is going away (pagehide): closed, or kept to come back (`kept`: the browser's page
/// cache), in which case the game only goes to the background, as for a hidden page.
extern "C" EMSCRIPTEN_KEEPALIVE void tessilo_page_hiding(int kept) {
  wake();
  if (kept) {
    tell(TSInputEvent::Minimized);
  } else {
    closeOnce();
  }
}

/// Frames run so far, how long the frame `back` frames ago took (0: the last one) and the time
/// between its start and the start of the one before, in milliseconds: what the page's
/// measurements read (-1 past what is kept).
extern "C" EMSCRIPTEN_KEEPALIVE int tessilo_frames_run() {
  return page().framesRun;
}

extern "C" EMSCRIPTEN_KEEPALIVE double tessilo_frame_milliseconds(int back) {
  const Page& p = page();
  if (back < 0 || back >= kTimedFrames || back >= p.framesRun) return -1;
  return p.frameMilliseconds[(p.framesRun - 1 - back) % kTimedFrames];
}

extern "C" EMSCRIPTEN_KEEPALIVE double tessilo_frame_interval_milliseconds(int back) {
  const Page& p = page();
  if (back < 0 || back + 1 >= kTimedFrames || back + 1 >= p.framesRun) return -1;
  const int at = p.framesRun - 1 - back;
  return p.frameStarts[at % kTimedFrames] - p.frameStarts[(at - 1) % kTimedFrames];
}
