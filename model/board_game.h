// What the board needs of the scene that owns it. The game scene implements it; the board keeps
// only a weak link to it.
#pragma once

#include "engine/geometry.h"
#include "model/levels.h"

class TSOrbStatisticsSink;

/// The board's view of its game.
class TSBoardGame {
 public:
  virtual ~TSBoardGame() = default;
  /// Size of the scene in points.
  virtual TSSize boardSceneSize() const = 0;
  /// The level record in force.
  virtual LevelSpec boardCurrentLevel() const = 0;
  /// Who counts the orbs the board removes; none by default.
  virtual TSOrbStatisticsSink* boardStatisticsSink() const { return nullptr; }
};
