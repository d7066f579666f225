// TSSceneHostView: the view that shows an engine scene view (the game screen's scene view) in
// the view tree; its frames run when the screen updates.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/scene_view.h"
#include "platform/ui/view.h"

/// A view that hosts one scene view and draws its scene into its bounds.
class TSSceneHostView : public TSView {
 public:
  static std::shared_ptr<TSSceneHostView> create(TSViewRect frame);

  /// The scene view it hosts, sized like the view.
  TSSceneView& sceneView() { return sceneView_; }
  const TSSceneView& sceneView() const { return sceneView_; }
  /// Scene time moves in whole ticks of this many per second, so a recording holds each
  /// frame's time exactly in a few bits.
  static constexpr int64_t kTicksPerSecond = 1200;
  /// Runs one frame of the scene, `dt` seconds after the last (nothing while paused).
  void advance(double dt);
  /// Called before each frame the scene runs, with its time in ticks (a recorder listens).
  void setBeforeFrame(std::function<void(int64_t ticks)> hook) { beforeFrame_ = std::move(hook); }
  /// The scene's time of the last frame.
  double sceneTime() const { return time_; }
  /// A window point in scene points: where a touch crosses into the scene.
  TSPoint scenePoint(TSPoint windowPoint) const;

  void drawContent(TSCanvas& canvas) const override;

 protected:
  TSSceneHostView() = default;

 private:
  TSSceneView sceneView_;
  double time_ = 0;
  double elapsed_ = 0;
  std::function<void(int64_t)> beforeFrame_;
};
