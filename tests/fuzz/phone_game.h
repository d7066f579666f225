// The board's game for fuzz targets: a phone-sized scene at the first level.
#pragma once

#include "model/board_game.h"
#include "model/levels.h"

class TSFuzzPhoneGame : public TSBoardGame {
 public:
  TSSize boardSceneSize() const override { return {320, 568}; }
  LevelSpec boardCurrentLevel() const override { return kLevelTable[0]; }
};
