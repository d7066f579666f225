// TSSceneHostView: the view that shows an engine scene view (the game screen's scene view) in
// the view tree; its frames run when the screen updates.
#pragma once

#include "engine/scene_view.h"
#include "platform/ui/view.h"

/// A view that hosts one scene view and draws its scene into its bounds.
class TSSceneHostView : public TSView {
 public:
  static std::shared_ptr<TSSceneHostView> create(TSViewRect frame);

  /// The scene view it hosts, sized like the view.
  TSSceneView& sceneView() { return sceneView_; }
  const TSSceneView& sceneView() const { return sceneView_; }
  /// Runs one frame of the scene, `dt` seconds after the last (nothing while paused).
  void advance(double dt);
  /// The scene's time of the last frame.
  double sceneTime() const { return time_; }
  /// A window point in scene points (origin bottom-left, y up).
  TSPoint scenePoint(TSPoint windowPoint) const;

  void drawContent(TSCanvas& canvas) const override;

 protected:
  TSSceneHostView() = default;

 private:
  TSSceneView sceneView_;
  double time_ = 0;
};
