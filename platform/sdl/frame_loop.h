// The frame loop of the game window, the one owner of the clock, the events, the `--input`
// replay, the screenshot and the frame limiter. Each frame: the window's events and the
// replay's steps go to the client as input events, the main queue runs, the client advances
// and draws, the frame is shown. A frame that would show the picture already shown (no event,
// no work, nothing moving by the client's word) is neither drawn nor shown, and the desktop
// loop sleeps through such frames until an event or the next change due. A frame count gives fixed
// 1/60 s steps, so runs are reproducible: each frame first waits for the answers under way
// (announced on the main queue). Otherwise the clock is monotonic and a limiter holds 60
// Hz without vsync. F11 toggles full screen, and a visible window's frame is kept in the settings.
#pragma once

#include <memory>
#include <vector>

#include "engine/clock.h"
#include "engine/frame_client.h"
#include "platform/sdl/input_script.h"
#include "platform/sdl/run_options.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/window.h"

class TSFrameLoop {
 public:
  /// Takes the frame count and the screenshot file of `options`.
  TSFrameLoop(TSWindow& window, TSSceneRenderer& renderer, TSFrameClient& client,
              const TSRunOptions& options);

  /// Replays this script, timed from the first frame.
  void setScript(TSInputScript script) { script_ = std::move(script); }
  /// A clock that a counted run moves by its fixed steps, both its times alike.
  void setFrameClock(std::shared_ptr<TSManualClock> clock) { frameClock_ = std::move(clock); }

  /// Runs exactly one frame and returns at once (a browser's frame callback calls this);
  /// false when the loop has ended, with this frame or before it.
  bool runFrame();
  /// Runs frames until the client quits or the frame count is reached, holding 60 Hz when the
  /// display does not; returns the exit code.
  int run();
  /// Non-zero when the screenshot could not be written.
  int exitCode() const { return exitCode_; }
  bool hasEnded() const { return ended_; }
  /// How long the picture stays as the last frame left it: 0 when that frame was drawn, else
  /// until the client's next change or the script's next step (infinite: only input changes it).
  double secondsStill() const;
  /// The next frame comes after a wait through a still screen (a browser's slowed frames): its
  /// whole gap is time the timers count, as after the desktop loop's sleep.
  void followsWaitWhileStill() { slept_ = true; }

 private:
  double clockSeconds() const;
  void pollEvents(double time);
  void replay(double time);
  void waitForAnswers();
  TSPoint windowPoint(TSPoint scriptPoint) const;
  void drawFrame(bool last);
  void waitForNextFrame();
  double secondsToNextStep() const;
  bool sleepWhileStill();
  void watchWindow(const union SDL_Event& event);
  void toggleFullscreen();
  void storeWindowFrame();

  TSWindow& window_;
  TSSceneRenderer& renderer_;
  TSFrameClient& client_;
  TSRunOptions options_;
  TSSdlInput input_;
  TSInputScript script_;
  std::shared_ptr<TSManualClock> frameClock_;
  size_t nextTouch_ = 0, nextLifecycle_ = 0;
  std::vector<TSInputEvent> events_;
  int frame_ = 0;
  double start_ = 0, previous_ = 0, nextFrameAt_ = 0;
  TSWindowFrame windowed_;  ///< the last frame out of full screen
  int exitCode_ = 0;
  bool ended_ = false;
  bool redraw_ = false;  ///< an event or a step of work this frame: draw it
  bool drew_ = false;    ///< the last frame was drawn and presented
  bool slept_ = false;   ///< the loop slept through a still screen before this frame
  double stillFor_ = 0;  ///< the client's seconds until a change, after the last frame
};
