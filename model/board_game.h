// What the board needs of the scene that owns it. The game scene implements it; the board keeps
// only a weak link to it.
#pragma once

#include "engine/geometry.h"
#include "model/levels.h"

/// The board's view of its game.
class TSBoardGame {
 public:
  virtual ~TSBoardGame() = default;
  /// Size of the scene in points.
  virtual TSSize boardSceneSize() const = 0;
  /// The level record in force.
  virtual LevelSpec boardCurrentLevel() const = 0;
};
