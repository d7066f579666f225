// The scene view: presenting scenes and the order of one frame.
#include "engine/scene_view.h"

#include <algorithm>

TSSceneView::TSSceneView(TSSize size) : size_(size) {}

TSSceneView::~TSSceneView() {
  presentScene(nullptr);
}

void TSSceneView::presentScene(std::shared_ptr<TSScene> scene) {
  if (scene == scene_) return;
  if (auto old = scene_) {
    old->willMoveFromView(*this);
    old->setView(nullptr);
  }
  scene_ = std::move(scene);
  hasPreviousTime_ = false;
  if (scene_) {
    scene_->setView(this);
    scene_->didMoveToView(*this);
  }
}

void TSSceneView::setPaused(bool paused) {
  if (paused_ && !paused) hasPreviousTime_ = false;
  paused_ = paused;
}

void TSSceneView::advanceFrame(double currentTime) {
  if (paused_ || !scene_) return;
  double dt = hasPreviousTime_ ? std::max(0.0, currentTime - previousTime_) : 0;
  previousTime_ = currentTime;
  hasPreviousTime_ = true;
  auto scene = scene_;  // a scene presented during this frame takes over from the next one
  scene->update(currentTime);
  scene->runActionPass(dt);
  scene->simulatePhysics(dt);
  scene->didSimulatePhysics();
}
