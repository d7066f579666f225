// Touches and the touch dispatcher: ordering, claiming and swallowing.
#include "engine/touch.h"

#include <algorithm>

#include "engine/node.h"
#include "engine/scene.h"

// Keeps touches in scene space and routes them in two stages. touchesBegan offers a touch along
// the sorted handler list and records a claim for each handler that stays registered after
// accepting. The moved, ended and cancelled calls then share dispatchClaimed, which finds those
// claims by touch identifier. Handler records are shared and carry a removed flag, so a dispatch
// can walk its own copy of a list while delegates register or unregister.
TSTouch::TSTouch(uint64_t identifier, TSPoint location, double timestamp)
    : identifier_(identifier),
      location_(location),
      previousLocation_(location),
      timestamp_(timestamp) {}

void TSTouch::moveTo(TSPoint location, double timestamp) {
  // Must run before location_ is overwritten, or both locations would be the new one.
  previousLocation_ = location_;
  location_ = location;
  timestamp_ = timestamp;
}

namespace {
TSPoint sceneToNode(TSPoint p, const TSNode& node) {
  auto scene = node.scene();
  // For a node in no scene there is nothing to convert from, so the point comes back unchanged.
  return scene ? node.convertPointFromNode(p, *scene) : p;
}
}  // namespace

TSPoint TSTouch::locationInNode(const TSNode& node) const {
  return sceneToNode(location_, node);
}

TSPoint TSTouch::previousLocationInNode(const TSNode& node) const {
  return sceneToNode(previousLocation_, node);
}

TSTouchDispatcher& TSTouchDispatcher::sharedDispatcher() {
  static TSTouchDispatcher dispatcher;
  return dispatcher;
}

void TSTouchDispatcher::addTargetedDelegate(const std::shared_ptr<TSTouchDelegate>& delegate,
                                            int priority, bool swallowsTouches) {
  if (!delegate) return;
  // Adding a delegate again also drops its claims, so it gets nothing more of touches already
  // under way.
  removeDelegate(delegate.get());
  std::erase_if(handlers_, [](const auto& h) { return h->delegate.expired(); });
  auto handler = std::make_shared<Handler>(
      Handler{delegate, delegate.get(), priority, swallowsTouches, nextOrder_++});
  // Ascending priority; a newcomer goes before the handlers of its own priority.
  auto at = std::find_if(handlers_.begin(), handlers_.end(),
                         [&](const auto& h) { return h->priority >= priority; });
  // With priorities 0, 1, 1, 2 listed, a new 1 lands at index 1, ahead of both older ones.
  handlers_.insert(at, std::move(handler));
}

void TSTouchDispatcher::removeDelegate(const TSTouchDelegate* delegate) {
  for (auto& handler : handlers_) {
    // A dispatch under way holds the same record in its own copy, where the erase below cannot
    // reach; the flag stops it there.
    if (handler->key == delegate) handler->removed = true;
  }
  std::erase_if(handlers_, [&](const auto& h) { return h->key == delegate; });
  std::erase_if(claims_, [&](const Claim& c) { return c.handler->key == delegate; });
}

void TSTouchDispatcher::removeAllDelegates() {
  for (auto& handler : handlers_) handler->removed = true;
  handlers_.clear();
  claims_.clear();
}

void TSTouchDispatcher::touchesBegan(const std::vector<std::shared_ptr<TSTouch>>& touches) {
  for (const auto& touch : touches) {
    if (!touch) continue;
    auto offered = handlers_;  // handlers added during this dispatch wait for the next touch
    for (const auto& handler : offered) {
      if (handler->removed) continue;
      // The lock keeps the delegate alive through the call, even if its last other owner lets go
      // meanwhile.
      auto delegate = handler->delegate.lock();
      if (!delegate) continue;
      if (!delegate->touchBegan(*touch)) continue;
      // If touchBegan led to the handler's own removal, no claim is stored, yet the touch goes no
      // further.
      if (handler->removed) break;
      claims_.push_back({touch->identifier(), handler});
      // Without swallowing the loop goes on, so one touch can have several claimants.
      if (handler->swallows) break;
    }
  }
}

void TSTouchDispatcher::touchesMoved(const std::vector<std::shared_ptr<TSTouch>>& touches) {
  dispatchClaimed(touches, Phase::moved);
}

void TSTouchDispatcher::touchesEnded(const std::vector<std::shared_ptr<TSTouch>>& touches) {
  dispatchClaimed(touches, Phase::ended);
}

void TSTouchDispatcher::touchesCancelled(const std::vector<std::shared_ptr<TSTouch>>& touches) {
  dispatchClaimed(touches, Phase::cancelled);
}

void TSTouchDispatcher::dispatchClaimed(const std::vector<std::shared_ptr<TSTouch>>& touches,
                                        Phase phase) {
  for (const auto& touch : touches) {
    if (!touch) continue;
    // Collected first because the callbacks may change claims_ while this loop runs.
    std::vector<std::shared_ptr<Handler>> claimants;
    for (const auto& claim : claims_) {
      if (claim.touch == touch->identifier()) claimants.push_back(claim.handler);
    }
    if (phase != Phase::moved) {
      // Claims end before the callbacks run, so a later touch with the same identifier starts with
      // none.
      std::erase_if(claims_, [&](const Claim& c) { return c.touch == touch->identifier(); });
    }
    for (const auto& handler : claimants) {
      if (handler->removed) continue;
      auto delegate = handler->delegate.lock();
      if (!delegate) continue;
      switch (phase) {
        case Phase::moved:
          delegate->touchMoved(*touch);
          break;
        case Phase::ended:
          delegate->touchEnded(*touch);
          break;
        case Phase::cancelled:
          delegate->touchCancelled(*touch);
          break;
      }
    }
  }
}
