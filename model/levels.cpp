// The built-in level table, the records computed past its end and the levels manager.
#include "model/levels.h"

#include <algorithm>

namespace {

using Types = std::array<uint32_t, 10>;
using Colors = std::array<uint32_t, 9>;
using Figures = std::array<uint32_t, 11>;

// The lists are indexed by colour number and switch on a prefix: kFiveColors means colours 0 to 4,
// each longer list adds the next. Only kAllColors includes index 8, the rare colour.
constexpr Colors kFiveColors{1, 1, 1, 1, 1, 0, 0, 0, 0};
constexpr Colors kSixColors{1, 1, 1, 1, 1, 1, 0, 0, 0};
constexpr Colors kSevenColors{1, 1, 1, 1, 1, 1, 1, 0, 0};
constexpr Colors kEightColors{1, 1, 1, 1, 1, 1, 1, 1, 0};
constexpr Colors kAllColors{1, 1, 1, 1, 1, 1, 1, 1, 1};

// Each figure list adds up to 100, so raising one weight means lowering another. Shape 10 is off
// here and gets its weight of 5 from kMiddleFigures on.
constexpr Figures kEarlyFigures{10, 10, 5, 8, 10, 10, 10, 10, 15, 12, 0};
constexpr Figures kMiddleFigures{10, 10, 5, 6, 7, 10, 10, 10, 15, 12, 5};
constexpr Figures kTenthFigures{10, 9, 5, 6, 7, 10, 10, 12, 14, 12, 5};
constexpr Figures kLastFigures{10, 9, 5, 5, 6, 10, 12, 12, 14, 12, 5};

constexpr Types kLateTypes{67, 15, 3, 1, 6, 1, 2, 3, 1, 1};

// Computed levels keep their multiplier and their orb count from these indexes on, so that
// every level has a factor in the table's range and a level that can end.
constexpr uint32_t kLastComputedMultiplierIndex = 12;
constexpr uint32_t kLastComputedOrbCountIndex = 19;
// From this index on the counter weight would fall below 0.
constexpr uint32_t kLastCounterWeightIndex = 27;

}  // namespace

const std::array<LevelSpec, 11> kLevelTable{{
    {3, 40, 1.0f, {90, 9, 0, 0, 1, 0, 0, 0, 0, 0}, kFiveColors, kEarlyFigures},
    {3, 40, 2.0f, {89, 9, 0, 0, 2, 0, 0, 0, 0, 0}, kSixColors, kEarlyFigures},
    {3, 40, 3.0f, {84, 11, 1, 0, 3, 0, 0, 1, 0, 0}, kSevenColors, kEarlyFigures},
    {3, 40, 4.0f, {82, 12, 1, 0, 3, 0, 1, 1, 0, 0}, kEightColors, kEarlyFigures},
    {3, 40, 5.0f, {79, 13, 2, 0, 4, 0, 1, 1, 0, 0}, kEightColors, kEarlyFigures},
    {3, 40, 5.5f, {77, 13, 2, 0, 4, 0, 1, 2, 0, 1}, kEightColors, kEarlyFigures},
    {3, 40, 6.0f, {74, 14, 2, 0, 5, 1, 1, 2, 0, 1}, kEightColors, kMiddleFigures},
    {3, 40, 6.5f, {71, 14, 3, 1, 5, 1, 1, 2, 1, 1}, kEightColors, kMiddleFigures},
    {3, 40, 7.0f, {67, 15, 3, 1, 6, 1, 2, 3, 1, 1}, kEightColors, kMiddleFigures},
    {3, 40, 7.25f, kLateTypes, kEightColors, kTenthFigures},
    {4, 40, 7.5f, kLateTypes, kAllColors, kLastFigures},
}};

uint32_t TSStartLevelNum() {
  return 0;
}

LevelSpec TSLevelSpecForIndex(uint32_t index) {
  if (index <= 10) return kLevelTable[index];
  LevelSpec level = kLevelTable[10];
  uint32_t b = index;
  level.numberOfSpawns = 4;
  // The cap keeps this unsigned result above 0: index 11 gives 100 - 55 = 45, index 19 and later
  // give 5. Uncapped, index 20 would give 0 and 21 would wrap.
  level.orbsToNextLevel = 100 - 5 * std::min(b, kLastComputedOrbCountIndex);
  uint32_t m = std::min(b, kLastComputedMultiplierIndex);
  // Index 11 gives 7.75, index 12 and later 7.5. The cap also keeps the unsigned 12 - m from
  // wrapping.
  level.scoreMultiplier = 7.5f + 0.25f * static_cast<float>(12 - m);
  uint32_t w = std::min(b, kLastCounterWeightIndex);
  // These two weights sum to 82, as in kLateTypes (67 + 15), so the row still totals 100: index 11
  // gives 66 and 16, index 27 and later 82 and 0.
  level.orbTypes[0] = 55 + w;
  level.orbTypes[1] = 27 - w;
  return level;
}

TSLevelsManager::TSLevelsManager()
    : levelNum_(TSStartLevelNum()), currentLevel_(kLevelTable[levelNum_]) {}

void TSLevelsManager::prepareCurrentLevel() {
  currentLevel_ = TSLevelSpecForIndex(levelNum_);
}

void TSLevelsManager::nextLevel() {
  levelNum_ += 1;
  prepareCurrentLevel();
}

// The record is looked up again at once, replacing one given through setCurrentLevel.
void TSLevelsManager::setLevelNumber(uint32_t number) {
  levelNum_ = number - 1;
  prepareCurrentLevel();
}
