// What a game scene tells whoever watches it: state changes, figures, removals, bombs, points,
// levels and the end. The simulator prints these; tests read them. Every call has a default
// that does nothing, so a watcher overrides only what it needs.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/orb_types.h"
#include "play/game_state_names.h"

class TSOrbNode;

/// Listener of a TSGameScene's events; the scene holds it weakly.
class TSGameSceneObserver {
 public:
  virtual ~TSGameSceneObserver() = default;

  /// The scene entered a state (after the board's reaction, before the entry work).
  virtual void sceneDidChangeState(TSGameState /*from*/, TSGameState /*to*/) {}
  /// A figure was dropped: its type, its start slot and its orbs as placed.
  virtual void sceneDidSpawnFigure(int32_t /*figureType*/, SlotPosition /*start*/,
                                   const std::vector<std::shared_ptr<TSOrbNode>>& /*orbs*/) {}
  /// A match left the board: its orbs, each one's chain value, their sum and the combo count.
  virtual void sceneDidRemoveMatch(const std::vector<std::shared_ptr<TSOrbNode>>& /*orbs*/,
                                   const std::vector<uint32_t>& /*chainValues*/, uint32_t /*sum*/,
                                   uint32_t /*combos*/) {}
  /// A bomb went off: its type, its slot and the orbs in its range.
  virtual void sceneDidRunBomb(int32_t /*bombType*/, SlotPosition /*slot*/,
                               const std::vector<std::shared_ptr<TSOrbNode>>& /*orbs*/) {}
  /// Points were added.
  virtual void sceneDidScore(uint32_t /*delta*/, uint32_t /*score*/) {}
  /// The level advanced to a new 1-based number.
  virtual void sceneDidReachLevel(uint32_t /*level*/) {}
  /// The game ended.
  virtual void sceneDidEndGame(uint32_t /*score*/, uint32_t /*level*/, uint32_t /*turn*/) {}
};

/// A listener that passes every event on to another one: the base of watchers that sit
/// between the scene and its real listener (recording, replaying). Overrides call the base.
class TSForwardingSceneObserver : public TSGameSceneObserver {
 public:
  /// Who hears the events after this one.
  void setObserver(std::weak_ptr<TSGameSceneObserver> observer) {
    downstream_ = std::move(observer);
  }

  void sceneDidChangeState(TSGameState from, TSGameState to) override {
    if (auto d = downstream_.lock()) d->sceneDidChangeState(from, to);
  }
  void sceneDidSpawnFigure(int32_t type, SlotPosition start,
                           const std::vector<std::shared_ptr<TSOrbNode>>& orbs) override {
    if (auto d = downstream_.lock()) d->sceneDidSpawnFigure(type, start, orbs);
  }
  void sceneDidRemoveMatch(const std::vector<std::shared_ptr<TSOrbNode>>& orbs,
                           const std::vector<uint32_t>& values, uint32_t sum,
                           uint32_t combos) override {
    if (auto d = downstream_.lock()) d->sceneDidRemoveMatch(orbs, values, sum, combos);
  }
  void sceneDidRunBomb(int32_t type, SlotPosition slot,
                       const std::vector<std::shared_ptr<TSOrbNode>>& orbs) override {
    if (auto d = downstream_.lock()) d->sceneDidRunBomb(type, slot, orbs);
  }
  void sceneDidScore(uint32_t delta, uint32_t score) override {
    if (auto d = downstream_.lock()) d->sceneDidScore(delta, score);
  }
  void sceneDidReachLevel(uint32_t level) override {
    if (auto d = downstream_.lock()) d->sceneDidReachLevel(level);
  }
  void sceneDidEndGame(uint32_t score, uint32_t level, uint32_t turn) override {
    if (auto d = downstream_.lock()) d->sceneDidEndGame(score, level, turn);
  }

 private:
  std::weak_ptr<TSGameSceneObserver> downstream_;
};
