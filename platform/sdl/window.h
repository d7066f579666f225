// The game's one window: an SDL window and renderer sized for the device class's scene, drawn
// at 2 pixels per point where the display allows, scaled to fit with its aspect ratio kept.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/geometry.h"
#include "platform/sdl/window_frame.h"

struct SDL_Window;
struct SDL_Renderer;

/// How to open the window.
struct TSWindowOptions {
  TSSize scenePoints{320, 568};  ///< the scene's size: 320 x 568 phone, 768 x 1024 tablet
  std::string title = "Tessilo";
  int pixelsPerPoint = 0;  ///< 0 chooses: 2 when the display has room, else 1
  bool softwareRenderer = false;
  bool hidden = false;       ///< no visible window (screenshots, benchmarks)
  bool highDensity = false;  ///< every pixel of the display (a page at its device pixel ratio)
  /// Where the window was last time; used when it still lies on a display.
  std::optional<TSWindowFrame> frame;
};

/// The window, its renderer and the mapping from SDL's positions to window points.
class TSWindow {
 public:
  /// Initialises SDL's video (and SDL2_ttf) and opens the window; null with `error` set when
  /// that fails.
  static std::unique_ptr<TSWindow> open(const TSWindowOptions& options, std::string* error);
  ~TSWindow();
  TSWindow(const TSWindow&) = delete;
  TSWindow& operator=(const TSWindow&) = delete;

  SDL_Window* sdlWindow() const { return window_; }
  SDL_Renderer* sdlRenderer() const { return renderer_; }
  TSSize scenePoints() const { return scenePoints_; }
  int pixelsPerPoint() const { return pixelsPerPoint_; }
  /// True when presenting waits for the display's refresh.
  bool hasVsync() const { return vsync_; }

  /// A mouse position as SDL reports it (the renderer's pixels) in window points.
  TSPoint windowPointFromPixels(float x, float y) const;
  /// A finger position (fractions of the window) in window points.
  TSPoint windowPointFromNormalised(float nx, float ny) const;

  /// False for the hidden windows of screenshots and benchmarks.
  bool isVisible() const { return visible_; }
  /// The window's place and size on the screen (the size it has out of full screen).
  TSWindowFrame frame() const;
  /// Fills the screen, or comes back to its frame.
  void toggleFullscreen();
  bool isFullscreen() const;

  /// Shows the frame drawn so far.
  void present();
  /// Writes the window's frame drawn so far (before present), letterbox included, as PNG;
  /// false on failure.
  bool saveFrame(const std::filesystem::path& file) const;

 private:
  TSWindow() = default;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  TSSize scenePoints_;
  int pixelsPerPoint_ = 1;
  bool vsync_ = false;
  bool visible_ = false;
  /// In full screen, the frame to come back to.
  std::optional<TSWindowFrame> windowed_;
  /// Full screen made by covering the display ourselves (no window manager to ask).
  bool covers_ = false;
};
