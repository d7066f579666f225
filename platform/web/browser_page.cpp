// The page's frames and lifecycle through emscripten's HTML5 interface and SDL's events.
#include "platform/web/browser_page.h"

#include <SDL.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

namespace {

// The last frames' working times, for measurements from the page.
constexpr int kTimedFrames = 600;

struct Page {
  TSFrameLoop* loop = nullptr;
  TSFrameClient* client = nullptr;
  bool closed = false;
  double frameMilliseconds[kTimedFrames] = {};
  double frameStarts[kTimedFrames] = {};
  int framesRun = 0;
};

Page& page() {
  static Page instance;
  return instance;
}

void tell(TSInputEvent::Kind kind) {
  TSInputEvent event;
  event.kind = kind;
  if (page().client) page().client->handleInput(event);
}

// A hidden page gets no animation frames, so its game is paused and saved here, at once.
EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  tell(event->hidden ? TSInputEvent::Minimized : TSInputEvent::Restored);
  return EM_FALSE;
}

// SDL reports the page closing from inside the browser's unload event: the last moment the
// game can save.
int watchClosing(void*, SDL_Event* event) {
  if (event->type == SDL_APP_TERMINATING && !page().closed) {
    page().closed = true;
    tell(TSInputEvent::Close);
  }
  return 0;
}

int dropEscape(void*, SDL_Event* event) {
  return !(event->type == SDL_KEYDOWN && event->key.keysym.sym == SDLK_ESCAPE);
}

void frame(void*) {
  Page& p = page();
  const double start = emscripten_get_now();
  const bool more = p.loop->runFrame();
  p.frameStarts[p.framesRun % kTimedFrames] = start;
  p.frameMilliseconds[p.framesRun++ % kTimedFrames] = emscripten_get_now() - start;
  if (p.framesRun == 1) emscripten_run_script("Module.tessiloFirstFrame = performance.now()");
  if (!more) emscripten_cancel_main_loop();
}

}  // namespace

void TSPrepareBrowserPage() {
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
  SDL_SetEventFilter(dropEscape, nullptr);
}

void TSRunInBrowserPage(TSFrameLoop& loop, TSFrameClient& client) {
  page().loop = &loop;
  page().client = &client;
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibilityChanged);
  SDL_AddEventWatch(watchClosing, nullptr);
  // Frames at the page's own rate (0: requestAnimationFrame); main returns to the browser.
  emscripten_set_main_loop_arg(frame, nullptr, 0, EM_FALSE);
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
