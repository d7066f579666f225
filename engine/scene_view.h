// The view that presents one scene at a time and runs its frames.
#pragma once

#include <memory>

#include "engine/geometry.h"
#include "engine/scene.h"

/// Presents a scene and advances it frame by frame. The window drives it with a monotonic clock;
/// the simulator and the tests at a fixed 1/60 s.
class TSSceneView {
 public:
  explicit TSSceneView(TSSize size = {});
  ~TSSceneView();
  TSSceneView(const TSSceneView&) = delete;
  TSSceneView& operator=(const TSSceneView&) = delete;

  /// Size of the view in points.
  TSSize size() const { return size_; }
  void setSize(TSSize size) { size_ = size; }
  /// Replaces the presented scene at once (null presents nothing).
  void presentScene(std::shared_ptr<TSScene> scene);
  /// The presented scene, or null.
  const std::shared_ptr<TSScene>& scene() const { return scene_; }
  /// A paused view runs no frames: no update, no actions, no timers, no physics.
  bool isPaused() const { return paused_; }
  void setPaused(bool paused);

  /// One frame at time `currentTime` (seconds): update, actions and timers, physics with its
  /// contacts, didSimulatePhysics. Elapsed time is measured from the previous frame; the first
  /// frame after presenting or unpausing has an elapsed time of 0.
  void advanceFrame(double currentTime);

 private:
  TSSize size_;
  std::shared_ptr<TSScene> scene_;
  bool paused_ = false;
  bool hasPreviousTime_ = false;
  double previousTime_ = 0;
};
