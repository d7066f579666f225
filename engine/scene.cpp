// The scene: its timers and the action pass of a frame.
#include "engine/scene.h"

#include <algorithm>
#include <cmath>

namespace {
// Timers whose end times differ by less than this end together (sums of frame steps drift).
constexpr double kTimerTick = 1e-6;
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

std::shared_ptr<TSScene> TSScene::sceneWithSize(TSSize size) {
  return std::shared_ptr<TSScene>(new TSScene(size));
}

TSScene::TSScene(TSSize size) : size_(size), physicsWorld_(std::make_unique<TSPhysicsWorld>()) {}

TSScene::~TSScene() = default;

void TSScene::runAfter(double delay, std::function<void()> work) {
  Timer timer{0, nextTimerOrder_++, std::max(0.0, delay), std::move(work)};
  if (!inActionPass_) {
    unstarted_.push_back(std::move(timer));
    return;
  }
  timer.endTime = sceneTime_ + timer.delay;
  timers_.emplace(timer.endTime, std::move(timer));
}

void TSScene::runActionPass(double dt) {
  auto keepAlive = weak_from_this().lock();
  inActionPass_ = true;
  ++actionPassNumber_;
  sceneTime_ += dt;
  for (auto& timer : unstarted_) {
    timer.endTime = sceneTime_ + timer.delay;
    timers_.emplace(timer.endTime, std::move(timer));
  }
  unstarted_.clear();
  fireDueTimers();
  advanceTreeActions(*this, dt);
  inActionPass_ = false;
}

void TSScene::fireDueTimers() {
  const auto firstNotDue = timers_.upper_bound(sceneTime_ + kTimeEpsilon);
  if (firstNotDue == timers_.begin()) return;
  std::vector<Timer> due;
  for (auto it = timers_.begin(); it != firstNotDue; ++it) due.push_back(std::move(it->second));
  timers_.erase(timers_.begin(), firstNotDue);
  auto tick = [](const Timer& t) { return std::llround(t.endTime / kTimerTick); };
  std::sort(due.begin(), due.end(), [&](const Timer& a, const Timer& b) {
    auto ta = tick(a), tb = tick(b);
    return ta != tb ? ta < tb : a.order < b.order;
  });
  for (auto& timer : due) {
    if (timer.work) timer.work();
  }
}

void TSScene::advanceTreeActions(TSNode& node, double dt) {
  node.advanceActions(dt, actionPassNumber_);
  // A subtree that runs no action has nothing to step: none of it can change in this walk.
  if (!node.hasActionsBelow()) return;
  // The children as they are now, kept on one buffer shared by every level of the walk (indices,
  // not iterators: deeper levels may grow it). Children that leave meanwhile are skipped.
  const size_t begin = visitBuffer_.size();
  visitBuffer_.insert(visitBuffer_.end(), node.children().begin(), node.children().end());
  const size_t end = visitBuffer_.size();
  for (size_t i = begin; i < end; ++i) {
    TSNode& child = *visitBuffer_[i];
    if (child.parentNode() == &node && child.hasActionsInSubtree()) advanceTreeActions(child, dt);
  }
  visitBuffer_.resize(begin);
}

void TSScene::simulatePhysics(double dt) {
  physicsWorld_->simulate(dt, *this);
}
