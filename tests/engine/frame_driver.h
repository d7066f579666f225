// Drives a scene at a fixed 60 frames per second, the way the simulator does.
#pragma once

#include <memory>

#include "engine/scene.h"
#include "engine/scene_view.h"

/// Presents a scene and runs its frames; the first frame (time 0) has an elapsed time of 0.
class FrameDriver {
 public:
  explicit FrameDriver(std::shared_ptr<TSScene> scene = TSScene::sceneWithSize({320, 480}))
      : scene_(std::move(scene)) {
    view_.presentScene(scene_);
  }

  TSScene& scene() { return *scene_; }
  TSSceneView& view() { return view_; }
  /// Runs `count` frames, 1/60 s apart.
  void run(int count = 1) {
    for (int i = 0; i < count; ++i) view_.advanceFrame(frame_++ / 60.0);
  }
  /// Runs frames until `seconds` of frame time have passed (rounded to whole frames).
  void runFor(double seconds) { run(static_cast<int>(seconds * 60 + 0.5)); }
  /// Frames run so far.
  int frames() const { return frame_; }

 private:
  std::shared_ptr<TSScene> scene_;
  TSSceneView view_;
  int frame_ = 0;
};
