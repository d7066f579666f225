// TSApplicationLoop: the game window's main loop. SDL events become touches and typed text for
// the screen stack and the application's lifecycle calls (focus lost or minimised: resign
// active and background; closed: resign active and terminate); then the main queue, one frame
// of the screens, and the drawing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "platform/sdl/input_script.h"
#include "platform/sdl/run_options.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/window.h"
#include "platform/ui/screen_stack.h"
#include "platform/ui/sdl_canvas.h"

union SDL_Event;

/// A change of the window's state at a scripted time.
struct TSLifecycleStep {
  /// Kill ends the process at once, as a system that stops a program in the background does.
  /// Type enters `text` in the focused field; Return presses the return key; Resize gives the
  /// window the size in `text` ("W H", in pixels); Wheel turns the mouse wheel ("X Y LINES",
  /// a scene point and lines away from the player).
  enum Kind { FocusLost, FocusGained, Minimize, Restore, Close, Kill, Type, Return, Resize, Wheel };
  double time = 0;
  Kind kind = FocusLost;
  std::string text;
};

/// Splits a replay file into its touches and its lifecycle lines ("TIME focus-lost",
/// "TIME focus-gained", "TIME minimize", "TIME restore", "TIME close", "TIME kill") and its
/// keyboard lines ("TIME type TEXT", "TIME return"), window sizes ("TIME resize W H") and the
/// mouse wheel ("TIME wheel X Y LINES").
void TSParseAppScript(std::istream& in, std::vector<TSScriptedTouch>* touches,
                      std::vector<TSLifecycleStep>* lifecycle, std::vector<std::string>* errors);

/// Runs the application in its window.
class TSApplicationLoop {
 public:
  TSApplicationLoop(TSWindow& window, TSSceneRenderer& renderer,
                    std::shared_ptr<TSFontLibrary> fonts, std::shared_ptr<TSScreenStack> stack,
                    TSAppDelegate& delegate);

  void setScript(std::vector<TSScriptedTouch> touches, std::vector<TSLifecycleStep> lifecycle);
  /// At the last frame of a scripted run, also writes what it shows as text to this file.
  void setDescriptionFile(std::string file) { describeFile_ = std::move(file); }
  /// Runs until the window closes (or the frame count of the options); returns the exit code.
  int run(const TSRunOptions& options);

  // The lifecycle, as the desktop drives it.
  void resignActive();
  void becomeActive();
  void enterBackground();
  void enterForeground();
  void terminate();

 private:
  void handleEvent(const SDL_Event& e);
  void describe();
  void replay(double time);
  TSPoint uiPoint(float windowX, float windowY) const;
  TSPoint uiPointFromScene(TSPoint scene) const;

  TSWindow& window_;
  TSSceneRenderer& renderer_;
  TSSdlCanvas canvas_;
  std::shared_ptr<TSScreenStack> stack_;
  TSAppDelegate& delegate_;
  std::vector<TSScriptedTouch> touches_;
  std::vector<TSLifecycleStep> lifecycle_;
  size_t nextTouch_ = 0, nextLifecycle_ = 0;
  std::string describeFile_;
  bool killed_ = false;
  bool active_ = true, background_ = false, quit_ = false, mouseDown_ = false;
  TSPoint mouse_;  ///< where the mouse last was, in window points (the wheel turns there)
};
