// What a game scene tells whoever watches it: state changes, figures, removals, bombs, points,
// levels and the end. The simulator prints these; tests read them. Every call has a default
// that does nothing, so a watcher overrides only what it needs.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/orb_types.h"
#include "play/game_state.h"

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
