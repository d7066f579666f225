// TSSceneHostView: frames and drawing of the hosted scene.
#include "platform/ui/scene_host_view.h"

#include <cmath>

#include "platform/ui/canvas.h"

std::shared_ptr<TSSceneHostView> TSSceneHostView::create(TSViewRect frame) {
  std::shared_ptr<TSSceneHostView> v(new TSSceneHostView());
  v->setFrame(frame);
  v->sceneView_.setSize(v->size());
  return v;
}

void TSSceneHostView::advance(double dt) {
  elapsed_ += dt;
  // Rounds the total time, not each step, so errors do not add up: frames of 1/144 s last 8.33
  // ticks and land on ticks 8, 17 and 25.
  const auto ticks = static_cast<int64_t>(std::llround(elapsed_ * kTicksPerSecond));
  time_ = static_cast<double>(ticks) / static_cast<double>(kTicksPerSecond);
  // Time keeps adding up while the scene is paused or absent, so the first tick reported
  // afterwards includes that gap.
  if (beforeFrame_ && sceneView_.scene() && !sceneView_.isPaused()) beforeFrame_(ticks);
  sceneView_.advanceFrame(time_);
}

TSPoint TSSceneHostView::scenePoint(TSPoint windowPoint) const {
  return TSScenePointFromView(convertFromWindow(windowPoint), size().height);
}

void TSSceneHostView::drawContent(TSCanvas& canvas) const {
  if (const auto& scene = sceneView_.scene())
    canvas.drawScene({{size().width / 2, size().height / 2}, size(), 0, 1}, *scene);
}
