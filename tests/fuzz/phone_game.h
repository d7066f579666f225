// The board's game for fuzz targets: a phone-sized scene at the first level, in a phone
// context of its own.
#pragma once

#include <memory>

#include "engine/engine_context.h"
#include "model/board_game.h"
#include "model/levels.h"

inline TSContextRef TSFuzzPhoneContext() {
  static const TSContextRef context = std::make_shared<const TSEngineContext>(
      TSHeadlessEngineContext(TSDeviceClassPhone, 0, nullptr));
  return context;
}

class TSFuzzPhoneGame : public TSBoardGame {
 public:
  TSSize boardSceneSize() const override { return {320, 568}; }
  LevelSpec boardCurrentLevel() const override { return kLevelTable[0]; }
};
