// Engine internals: the run objects behind the action factories. A run holds everything one
// running of an action needs; the action it came from stays untouched.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/action.h"
#include "engine/node.h"

/// Elapsed time within this of the end counts as the end, so sums of frame steps finish on time.
inline constexpr double kTSActionTimeEpsilon = 1e-9;

/// A run that takes a duration: reads its start value on its first step, then applies eased
/// progress p (with the previous step's p, for relative actions) until the end.
template <typename Start, typename Apply>
class TSTimedRun : public TSActionRun {
 public:
  using Value = std::invoke_result_t<Start, TSNode&>;
  TSTimedRun(double duration, TSActionTimingMode mode, Start start, Apply apply)
      : duration_(duration), mode_(mode), start_(std::move(start)), apply_(std::move(apply)) {}

  double advance(TSActionContext& context, double dt) override {
    if (!from_) from_ = start_(context.node);
    elapsed_ += dt;
    if (elapsed_ >= duration_ - kTSActionTimeEpsilon) {
      apply_(context.node, *from_, 1.0, progress_);
      progress_ = 1;
      return std::max(0.0, elapsed_ - duration_);
    }
    double p = TSActionTimingCurve(mode_, elapsed_ / duration_);
    apply_(context.node, *from_, p, progress_);
    progress_ = p;
    return -1;
  }

 private:
  double duration_;
  TSActionTimingMode mode_;
  Start start_;
  Apply apply_;
  std::optional<Value> from_;
  double elapsed_ = 0;
  double progress_ = 0;
};

/// A run that does its work at once and passes all of its time on.
class TSInstantRun : public TSActionRun {
 public:
  explicit TSInstantRun(std::function<void(TSNode&)> work) : work_(std::move(work)) {}
  double advance(TSActionContext& context, double dt) override {
    work_(context.node);
    return dt;
  }

 private:
  std::function<void(TSNode&)> work_;
};

/// The custom action: the step gets the (eased) elapsed time, clamped to [0, duration], and the
/// last step exactly the duration.
class TSCustomRun : public TSActionRun {
 public:
  TSCustomRun(double duration, TSActionTimingMode mode, std::function<void(TSNode&, double)> step)
      : duration_(duration), mode_(mode), step_(std::move(step)) {}
  double advance(TSActionContext& context, double dt) override {
    elapsed_ += dt;
    if (elapsed_ >= duration_ - kTSActionTimeEpsilon) {
      if (step_) step_(context.node, duration_);
      return std::max(0.0, elapsed_ - duration_);
    }
    if (step_) step_(context.node, TSActionTimingCurve(mode_, elapsed_ / duration_) * duration_);
    return -1;
  }

 private:
  double duration_;
  TSActionTimingMode mode_;
  std::function<void(TSNode&, double)> step_;
  double elapsed_ = 0;
};

/// One child after another; the time a finished child leaves goes to the next one at once. A
/// sequence with a timing mode warps the time it hands its children, so the whole sequence follows
/// the curve (the children's own modes apply on top).
class TSSequenceRun : public TSActionRun {
 public:
  TSSequenceRun(std::shared_ptr<const std::vector<std::shared_ptr<TSAction>>> actions,
                double duration, TSActionTimingMode mode)
      : actions_(std::move(actions)), duration_(duration), mode_(mode) {}
  double advance(TSActionContext& context, double dt) override {
    // A sequence that never ends (it holds a repeat) has no curve to follow.
    if (mode_ == TSActionTimingLinear || !(duration_ > 0) || std::isinf(duration_)) {
      return advanceChildren(context, dt);
    }
    elapsed_ += dt;
    bool ended = elapsed_ >= duration_ - kTSActionTimeEpsilon;
    double warped =
        ended ? duration_ : TSActionTimingCurve(mode_, elapsed_ / duration_) * duration_;
    double step = warped - warpedSoFar_;
    warpedSoFar_ = warped;
    // Past the end, time runs straight through, so the overshoot reaches whatever comes next.
    if (ended) step += std::max(0.0, elapsed_ - duration_);
    return advanceChildren(context, step);
  }

 private:
  double advanceChildren(TSActionContext& context, double dt) {
    double left = dt;
    while (index_ < actions_->size()) {
      if (!current_) current_ = (*actions_)[index_]->makeRun();
      double rest = current_->advance(context, left);
      if (rest < 0 || context.cancelled) return -1;
      left = rest;
      current_.reset();
      ++index_;
    }
    return left;
  }

  std::shared_ptr<const std::vector<std::shared_ptr<TSAction>>> actions_;
  double duration_;
  TSActionTimingMode mode_;
  double elapsed_ = 0;
  double warpedSoFar_ = 0;
  size_t index_ = 0;
  std::unique_ptr<TSActionRun> current_;
};

/// A child again and again; one that takes no time repeats once per pass.
class TSRepeatForeverRun : public TSActionRun {
 public:
  explicit TSRepeatForeverRun(std::shared_ptr<TSAction> action) : action_(std::move(action)) {}
  double advance(TSActionContext& context, double dt) override {
    double left = dt;
    while (true) {
      if (!current_) current_ = action_->makeRun();
      double rest = current_->advance(context, left);
      if (rest < 0 || context.cancelled) return -1;
      current_.reset();
      if (action_->duration() <= kTSActionTimeEpsilon) return -1;
      left = rest;
    }
  }

 private:
  std::shared_ptr<TSAction> action_;
  std::unique_ptr<TSActionRun> current_;
};
