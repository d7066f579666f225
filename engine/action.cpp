// Action factories and the timing curve. Each action kind is a small description class that makes
// its own run; the runs turn elapsed time into a fraction t in [0, 1] and apply it.
#include "engine/action.h"

#include <algorithm>
#include <limits>

#include "engine/action_runs.h"
#include "engine/node.h"
#include "engine/sprite_node.h"

// Builds actions as closures: a factory stores a duration and a function in a TSBasicAction, and
// nothing touches a node until makeRun calls that function and the resulting run is advanced.
// Gradual effects go through makeTimed, which pairs a start-value reader with an apply step;
// instant, custom, sequence and repeat actions give makeAction their own run type. The closures
// read the timing mode when the run is made, so setTimingMode has to come before that. The runs
// call the curve here to ease their progress.
double TSActionTimingCurve(TSActionTimingMode mode, double t) {
  t = std::clamp(t, 0.0, 1.0);
  switch (mode) {
    case TSActionTimingEaseIn:
      return t * t;
    case TSActionTimingEaseOut:
      return t * (2 - t);
    case TSActionTimingEaseInEaseOut:
      // Two parabolas that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
      return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case TSActionTimingLinear:
    default:
      return t;
  }
}

namespace {

// A description whose runs are made by a function given the action itself.
class TSBasicAction : public TSAction {
 public:
  using Factory = std::function<std::unique_ptr<TSActionRun>(const TSAction&)>;
  TSBasicAction(double duration, Factory factory)
      : TSAction(duration), factory_(std::move(factory)) {}
  std::unique_ptr<TSActionRun> makeRun() const override { return factory_(*this); }

 private:
  // Called once for each run, possibly many times, so it must leave its captures intact.
  Factory factory_;
};

std::shared_ptr<TSAction> makeAction(double duration, TSBasicAction::Factory factory) {
  // Negative durations become 0, which makes the run finish on its first step; infinity passes
  // through for the endless repeat.
  return std::make_shared<TSBasicAction>(std::max(0.0, duration), std::move(factory));
}

// A timed action whose effect is given as "start when the run begins" and "apply progress p".
template <typename Start, typename Apply>
std::shared_ptr<TSAction> makeTimed(double duration, Start start, Apply apply) {
  // Start and apply are captured by value and copied into each run, so a run doesn't depend on the
  // action staying alive.
  return makeAction(duration, [start, apply](const TSAction& action) {
    return std::make_unique<TSTimedRun<Start, Apply>>(action.duration(), action.timingMode(), start,
                                                      apply);
  });
}

std::shared_ptr<TSAction> fadeTo(float target, double duration) {
  return makeTimed(
      duration, [](TSNode& node) { return node.alpha(); },
      [target](TSNode& node, const float& from, double p, double) {
        // Computed from the alpha read at the run's first step, not the current one: from 0.8 to 0
        // at p = 0.25 gives 0.6. Of two fades running together, the later write in a pass wins.
        node.setAlpha(static_cast<float>(from + (target - from) * p));
      });
}

}  // namespace

std::shared_ptr<TSAction> TSAction::waitForDuration(double duration) {
  // The start function returns a dummy 0 because TSTimedRun stores its result and so can't take
  // void.
  return makeTimed(
      duration, [](TSNode&) { return 0; }, [](TSNode&, const int&, double, double) {});
}

std::shared_ptr<TSAction> TSAction::fadeInWithDuration(double duration) {
  return fadeTo(1, duration);
}

std::shared_ptr<TSAction> TSAction::fadeOutWithDuration(double duration) {
  return fadeTo(0, duration);
}

std::shared_ptr<TSAction> TSAction::fadeAlphaTo(float alpha, double duration) {
  return fadeTo(alpha, duration);
}

std::shared_ptr<TSAction> TSAction::moveTo(TSPoint target, double duration) {
  return makeTimed(
      duration, [](TSNode& node) { return node.position(); },
      [target](TSNode& node, const TSPoint& from, double p, double) {
        node.setPosition({static_cast<float>(from.x + (target.x - from.x) * p),
                          static_cast<float>(from.y + (target.y - from.y) * p)});
      });
}

std::shared_ptr<TSAction> TSAction::moveBy(TSVector delta, double duration) {
  // Applies only the change of progress since the last step, so other moves add up with it.
  return makeTimed(
      duration, [](TSNode&) { return 0; },
      [delta](TSNode& node, const int&, double p, double previous) {
        // The steps add up to 1 because the last call gets p = 1: going from 0.1 to 0.25 with a
        // delta of 100 moves the node by 15.
        double step = p - previous;
        TSPoint at = node.position();
        node.setPosition({static_cast<float>(at.x + delta.dx * step),
                          static_cast<float>(at.y + delta.dy * step)});
      });
}

std::shared_ptr<TSAction> TSAction::scaleTo(float scale, double duration) {
  return makeTimed(
      duration,
      [](TSNode& node) {
        // Both scales are kept, so a node stretched unevenly still reaches the target on each
        // axis.
        return TSPoint{node.xScale(), node.yScale()};
      },
      [scale](TSNode& node, const TSPoint& from, double p, double) {
        node.setXScale(static_cast<float>(from.x + (scale - from.x) * p));
        node.setYScale(static_cast<float>(from.y + (scale - from.y) * p));
      });
}

std::shared_ptr<TSAction> TSAction::rotateByAngle(float radians, double duration) {
  return makeTimed(
      duration, [](TSNode&) { return 0; },
      [radians](TSNode& node, const int&, double p, double previous) {
        // Adds only this step's share to the current rotation, so rotations running together add
        // up.
        node.setZRotation(static_cast<float>(node.zRotation() + radians * (p - previous)));
      });
}

std::shared_ptr<TSAction> TSAction::colorizeWithColor(TSColor color, float blendFactor,
                                                      double duration) {
  struct From {
    TSColor color;
    float blend = 0;
    bool sprite = false;
  };
  return makeTimed(
      duration,
      [](TSNode& node) {
        auto* sprite = dynamic_cast<TSSpriteNode*>(&node);
        return sprite ? From{sprite->color(), sprite->colorBlendFactor(), true} : From{};
      },
      [color, blendFactor](TSNode& node, const From& from, double p, double) {
        // The flag comes from the dynamic_cast at the first step; the static_cast below relies on
        // it and on the run staying with the same node.
        if (!from.sprite) return;
        auto& sprite = static_cast<TSSpriteNode&>(node);
        auto mix = [p](float a, float b) { return static_cast<float>(a + (b - a) * p); };
        sprite.setColor({mix(from.color.red, color.red), mix(from.color.green, color.green),
                         mix(from.color.blue, color.blue), mix(from.color.alpha, color.alpha)});
        sprite.setColorBlendFactor(mix(from.blend, blendFactor));
      });
}

std::shared_ptr<TSAction> TSAction::removeFromParent() {
  return makeAction(0, [](const TSAction&) {
    // An instant run hands its whole dt back, so a following sequence child starts in the same
    // pass.
    return std::make_unique<TSInstantRun>([](TSNode& node) { node.removeFromParent(); });
  });
}

std::shared_ptr<TSAction> TSAction::runBlock(std::function<void()> block) {
  return makeAction(0, [block = std::move(block)](const TSAction&) {
    return std::make_unique<TSInstantRun>([block](TSNode&) {
      if (block) block();
    });
  });
}

std::shared_ptr<TSAction> TSAction::customActionWithDuration(
    double duration, std::function<void(TSNode&, double)> step) {
  return makeAction(duration, [step = std::move(step)](const TSAction& action) {
    return std::make_unique<TSCustomRun>(action.duration(), action.timingMode(), step);
  });
}

std::shared_ptr<TSAction> TSAction::sequence(std::vector<std::shared_ptr<TSAction>> actions) {
  // Nulls have to go before the sum below, which dereferences every entry.
  actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
  double total = 0;
  // One endless child makes the total infinite, and TSSequenceRun then ignores the timing mode.
  for (const auto& a : actions) total += a->duration();
  // Runs share this one constant list and keep their own position in it.
  auto shared = std::make_shared<const std::vector<std::shared_ptr<TSAction>>>(std::move(actions));
  return makeAction(total, [shared](const TSAction& action) {
    return std::make_unique<TSSequenceRun>(shared, action.duration(), action.timingMode());
  });
}

std::shared_ptr<TSAction> TSAction::repeatActionForever(std::shared_ptr<TSAction> action) {
  // A null action gives a wait that ends on its first step, so unlike a real repeat it lets a
  // sequence go on.
  if (!action) return waitForDuration(0);
  return makeAction(std::numeric_limits<double>::infinity(),
                    [action = std::move(action)](const TSAction&) {
                      return std::make_unique<TSRepeatForeverRun>(action);
                    });
}
