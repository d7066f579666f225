// The game's one window.
#include "platform/sdl/window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_syswm.h>
#include <SDL_ttf.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The largest window of the scene's aspect that fits the display's usable area, at most
// `pixelsPerPoint` times the scene.
SDL_Point fittedWindowSize(TSSize scene, int pixelsPerPoint) {
  int w = static_cast<int>(scene.width) * pixelsPerPoint;
  int h = static_cast<int>(scene.height) * pixelsPerPoint;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    // One factor for both sides keeps the aspect, and the 1.0 stops the window growing past the
    // requested scale. A 640 x 1136 window on a usable 1920 x 1040 is limited by height: 988 /
    // 1136 is about 0.87, which makes the width 556.
    const double fit = std::min({1.0, usable.w * 0.95 / w, usable.h * 0.95 / h});
    w = static_cast<int>(std::floor(w * fit));
    h = static_cast<int>(std::floor(h * fit));
  }
  return {std::max(w, 1), std::max(h, 1)};
}

// Falls back to software rendering when no accelerated renderer can be made; that one is created
// without asking for vsync.
SDL_Renderer* createRenderer(SDL_Window* window, bool software) {
  if (!software) {
    if (auto* r =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)) {
      return r;
    }
  }
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// A stored frame still fits: its middle lies on one of the displays.
bool onSomeDisplay(const TSWindowFrame& frame) {
  // Testing the middle lets a window hang partly over an edge and still count, while one left on
  // an unplugged display does not.
  const SDL_Point middle{frame.x + frame.width / 2, frame.y + frame.height / 2};
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&middle, &bounds)) return true;
  }
  return false;
}

// Whether a window manager runs to take a full-screen request. Only X without one is known to
// ignore it: the window then keeps its size while SDL draws for the whole display.
bool hasWindowManager(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                        XA_WINDOW, &type, &format, &count, &after, &data);
  if (data) XFree(data);
  return status == Success && type == XA_WINDOW && count == 1;
#else
  (void)window;
  return true;
#endif
}

}  // namespace

std::unique_ptr<TSWindow> TSWindow::open(const TSWindowOptions& options, std::string* error) {
  auto fail = [&](const char* what) {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    return nullptr;
  };
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("SDL video");
  if (!TTF_WasInit() && TTF_Init() != 0) return fail("SDL_ttf");
  IMG_Init(IMG_INIT_PNG);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // Queued draws that share a texture go to the graphics card as one draw call. SDL queues them
  // by itself only while no renderer is named (SDL_RENDER_DRIVER); the page's frame takes four
  // times as long without. The environment's SDL_RENDER_BATCHING still decides.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");

  std::unique_ptr<TSWindow> self(new TSWindow);
  self->scenePoints_ = options.scenePoints;
  const TSSize scene = options.scenePoints;
  SDL_Point size;
  if (options.pixelsPerPoint > 0) {
    self->pixelsPerPoint_ = options.pixelsPerPoint;
    size = options.hidden ? SDL_Point{static_cast<int>(scene.width) * options.pixelsPerPoint,
                                      static_cast<int>(scene.height) * options.pixelsPerPoint}
                          : fittedWindowSize(scene, options.pixelsPerPoint);
  } else if (options.hidden) {
    // Nobody sees it: the full two pixels per point, unscaled.
    self->pixelsPerPoint_ = 2;
    size = {static_cast<int>(scene.width) * 2, static_cast<int>(scene.height) * 2};
  } else {
    // Two pixels per point when the window still shows at least 1.5 of them per point.
    size = fittedWindowSize(scene, 2);
    self->pixelsPerPoint_ = size.y >= scene.height * 1.5f ? 2 : 1;
  }
  const Uint32 flags = SDL_WINDOW_RESIZABLE |
                       (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN) |
                       (options.highDensity ? SDL_WINDOW_ALLOW_HIGHDPI : 0);
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  const bool restore = !options.hidden && options.frame && onSomeDisplay(*options.frame);
  if (restore) {
    x = options.frame->x;
    y = options.frame->y;
    size = {options.frame->width, options.frame->height};
  }
  self->window_ = SDL_CreateWindow(options.title.c_str(), x, y, size.x, size.y, flags);
  if (!self->window_) return fail("window");
  self->visible_ = !options.hidden;
  if (restore && options.frame->fullscreen) self->toggleFullscreen();
  self->renderer_ = createRenderer(self->window_, options.softwareRenderer);
  if (!self->renderer_) return fail("renderer");
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(self->renderer_, &info) == 0) {
    self->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  }
  // The renderer scales the scene's pixels into the window and letterboxes the rest; it also
  // maps mouse and finger events into these logical pixels.
  SDL_RenderSetLogicalSize(self->renderer_, static_cast<int>(scene.width) * self->pixelsPerPoint_,
                           static_cast<int>(scene.height) * self->pixelsPerPoint_);
  return self;
}

// The renderer draws into the window, so it goes first. SDL counts subsystem starts, and the quit
// balances the one in open.
TSWindow::~TSWindow() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

TSPoint TSWindow::windowPointFromPixels(float x, float y) const {
  const float ppp = static_cast<float>(pixelsPerPoint_);
  return {x / ppp, y / ppp};
}

TSPoint TSWindow::windowPointFromNormalised(float nx, float ny) const {
  return {nx * scenePoints_.width, ny * scenePoints_.height};
}

TSWindowFrame TSWindow::frame() const {
  if (windowed_ && isFullscreen()) {
    TSWindowFrame f = *windowed_;  // what the window comes back to
    f.fullscreen = true;
    return f;
  }
  TSWindowFrame f;
  SDL_GetWindowPosition(window_, &f.x, &f.y);
  // SDL gives the inside's place, and a window manager puts a new window's frame where it is
  // asked to: the frame's place is kept, else each start would open a title bar lower.
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0) {
    f.x -= left;
    f.y -= top;
  }
  SDL_GetWindowSize(window_, &f.width, &f.height);
  f.fullscreen = isFullscreen();
  return f;
}

bool TSWindow::isFullscreen() const {
  return covers_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void TSWindow::toggleFullscreen() {
  if (isFullscreen()) {
    const std::optional<TSWindowFrame> back = std::exchange(windowed_, std::nullopt);
    if (!std::exchange(covers_, false)) {
      SDL_SetWindowFullscreen(window_, 0);
    } else if (back) {
      SDL_SetWindowSize(window_, back->width, back->height);
      SDL_SetWindowPosition(window_, back->x, back->y);
    }
    return;
  }
  windowed_ = frame();
  if (hasWindowManager(window_)) {
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  // Nobody to ask: the window itself covers its display.
  SDL_Rect bounds;
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) != 0) return;
  covers_ = true;
  SDL_SetWindowPosition(window_, bounds.x, bounds.y);
  SDL_SetWindowSize(window_, bounds.w, bounds.h);
}

void TSWindow::present() {
  SDL_RenderPresent(renderer_);
}

bool TSWindow::saveFrame(const std::filesystem::path& file) const {
  // The whole window, letterbox included: the logical size is lifted for the read and put back.
  int logicalW = 0;
  int logicalH = 0;
  SDL_RenderGetLogicalSize(renderer_, &logicalW, &logicalH);
  SDL_RenderSetLogicalSize(renderer_, 0, 0);
  int outputW = 0;
  int outputH = 0;
  bool ok = SDL_GetRendererOutputSize(renderer_, &outputW, &outputH) == 0;
  SDL_Surface* frame =
      ok ? SDL_CreateRGBSurfaceWithFormat(0, outputW, outputH, 32, SDL_PIXELFORMAT_ARGB8888)
         : nullptr;
  // Each step runs only if the one before succeeded, and the cleanup below runs in every case;
  // SDL_FreeSurface accepts null.
  ok = frame && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, frame->pixels,
                                     frame->pitch) == 0;
  ok = ok && IMG_SavePNG(frame, file.c_str()) == 0;
  SDL_FreeSurface(frame);
  // Put back even after a failure, or later drawing and mouse positions would use raw window
  // pixels.
  if (logicalW > 0 && logicalH > 0) SDL_RenderSetLogicalSize(renderer_, logicalW, logicalH);
  return ok;
}
