// The root of a scene tree: its size, background, physics world, timers and frame hooks.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/color.h"
#include "engine/node.h"
#include "engine/physics.h"

class TSSceneView;

/// A scene. Subclass it and override the hooks; a view presents it and drives its frames.
class TSScene : public TSNode {
 public:
  /// A plain scene of a size.
  static std::shared_ptr<TSScene> sceneWithSize(TSSize size);
  ~TSScene() override;

  TSSize size() const { return size_; }
  void setSize(TSSize size) { size_ = size; }
  TSColor backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(TSColor color) { backgroundColor_ = color; }
  TSPhysicsWorld& physicsWorld() { return *physicsWorld_; }
  const TSPhysicsWorld& physicsWorld() const { return *physicsWorld_; }
  /// The view presenting this scene, or null.
  TSSceneView* view() const { return view_; }

  /// Called first in every frame with the frame's time in seconds.
  virtual void update(double currentTime) { (void)currentTime; }
  /// Called last in every frame, after the physics step and its contacts.
  virtual void didSimulatePhysics() {}
  /// Called when a view starts presenting this scene.
  virtual void didMoveToView(TSSceneView& view) { (void)view; }
  /// Called when a view stops presenting this scene.
  virtual void willMoveFromView(TSSceneView& view) { (void)view; }

  /// After `delay` seconds of scene time, runs `work` once. Time counts as for actions: from the
  /// next action pass, or from the current one when scheduled inside it. Timers fire in order of
  /// their end times, timers that end together in the order they were scheduled; a delay of 0
  /// fires on the next action pass.
  void runAfter(double delay, std::function<void()> work);
  /// True while a timer of `runAfter` waits.
  bool hasTimers() const { return !timers_.empty() || !unstarted_.empty(); }
  /// Seconds of scene time that have passed in action passes.
  double sceneTime() const { return sceneTime_; }
  /// True while the action pass of a frame runs.
  bool isInActionPass() const { return inActionPass_; }
  /// The number of the action pass under way, or of the last one.
  uint64_t actionPassNumber() const { return actionPassNumber_; }

  /// Engine internals: the action pass of a frame (timers, then every node's actions).
  void runActionPass(double dt);
  /// Engine internals: the physics step of a frame.
  void simulatePhysics(double dt);
  /// Engine internals: set by the view.
  void setView(TSSceneView* view) { view_ = view; }

 protected:
  explicit TSScene(TSSize size);

 private:
  struct Timer {
    double endTime;
    uint64_t order;
    double delay;
    std::function<void()> work;
  };
  void fireDueTimers();
  void advanceTreeActions(TSNode& node, double dt);

  TSSize size_;
  TSColor backgroundColor_{0.15f, 0.15f, 0.15f, 1};
  std::unique_ptr<TSPhysicsWorld> physicsWorld_;
  TSSceneView* view_ = nullptr;
  // Timers scheduled between frames wait here for the next pass to give them an end time; the
  // started ones are kept by end time, so a pass finds the due ones without visiting the rest.
  std::vector<Timer> unstarted_;
  std::multimap<double, Timer> timers_;
  std::vector<std::shared_ptr<TSNode>> visitBuffer_;  // scratch of the action pass's tree walk
  uint64_t nextTimerOrder_ = 0;
  double sceneTime_ = 0;
  bool inActionPass_ = false;
  uint64_t actionPassNumber_ = 0;
};
