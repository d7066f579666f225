// Spawning: how many figures a phase drops, where each one starts, what its orbs are, and the
// forced spawn of a double tap with its bonus.
#include <algorithm>
#include <cmath>

#include "model/board.h"
#include "model/figure.h"
#include "model/generation.h"
#include "model/helpers.h"
#include "model/orb.h"
#include "model/slot_geometry.h"
#include "play/game_scene.h"
#include "play/scene_observer.h"
#include "play/spawning.h"

// Draws the number of figures for a phase, then builds each one above the board from random draws
// weighted by the current level. resetSpawn sets the count and timer, the turn machine calls
// nextSpawn once per figure, and forceSpawn replaces that count with a single figure that earns a
// bonus. The figure and slot remembered by nextSpawn steer the following figure of the same phase
// away from it. A highest row of 2 or 3 allows three figures, 4 to 6 allows two, and anything else
// one.
uint32_t TSSpawnCapForMaxRow(uint32_t maxRow) {
  if (maxRow <= 1) return 1;
  if (maxRow <= 3) return 3;
  if (maxRow <= 6) return 2;
  return 1;
}

uint32_t TSAvoidLastFigure(TSRandomSource& random, uint32_t x, float width, int32_t lastColumn,
                           float lastWidth, float columns) {
  // Columns 8, width 2, last figure at 4 with width 2: x = 3 is 1 away, so it moves; x = 2 is 2
  // away and stays.
  if (!(std::fabs(static_cast<float>(lastColumn) - static_cast<float>(x)) < width)) return x;
  const auto left = static_cast<int32_t>(static_cast<float>(lastColumn) - width);
  const auto right = static_cast<int32_t>(static_cast<float>(lastColumn) + lastWidth);
  // The comparison is strict: with columns 8 and width 2, a right start of 5 is accepted and 6 is
  // not.
  const bool rightFits = columns - width > static_cast<float>(right);
  if (left >= 1) {
    if (!rightFits) return static_cast<uint32_t>(left);
    return static_cast<uint32_t>(TSRandomChance(random, 0.5f) ? left : right);
  }
  if (rightFits) return static_cast<uint32_t>(right);
  // Neither side is accepted, so x goes to the edge with more room. With columns 8, width 3 and
  // the last figure at 2 with width 3, x = 1 moves to 5 and x = 4 to 0.
  const float roomRight = std::trunc(columns - static_cast<float>(x));
  return static_cast<float>(x) < roomRight ? static_cast<uint32_t>(columns - width) : 0;
}

uint32_t TSForcedSpawnBonus(uint32_t maxRow, uint32_t rows, uint32_t complexity, float multiplier) {
  const float heightFactor = static_cast<float>(maxRow) / static_cast<float>(rows) + 1.0f;
  const float bonus = heightFactor * static_cast<float>(12u * complexity) * multiplier;
  // Row 5 of 10, complexity 2 and multiplier 1 give 1.5 × 24 = 36. Both tests are negated so that
  // NaN (0 ÷ 0 rows) yields 0, and the cast never sees a value outside the unsigned range, which
  // would be undefined.
  if (!(bonus > 0.0f)) return 0;
  if (!(bonus < 4294967296.0f)) return 0xFFFFFFFFu;
  return static_cast<uint32_t>(bonus);
}

void TSGameScene::resetSpawn() {
  spawnForced_ = false;
  wasMultispawn_ = false;
  lastSpawnFigure_.reset();
  lastSpawnSlotPos_ = kNoSlot;
  spawnTimer_ = kSpawnInterval;
  const uint32_t figures = currentLevel().numberOfSpawns;
  const uint32_t cap = TSSpawnCapForMaxRow(board_->maxCurrentRow());
  spawnNumber_ = TSRandomInRange(randomSource(), 1, static_cast<int32_t>(std::min(cap, figures)));
}

void TSGameScene::nextSpawn() {
  const LevelSpec level = currentLevel();
  const uint32_t highest = board_->highestRowReachedByOrbs();

  const int32_t type = weightedRandomIndex(randomSource(), level.figureTypes);
  std::shared_ptr<TSOrbsFigure> figure = TSOrbsFigure::figureOfType(randomSource(), type);
  if (!figure) return;  // weights that do not sum to 100; every level's do
  const TSSize size = figure->size();

  uint32_t x =
      TSRandomBelow(randomSource(), static_cast<uint32_t>(columnsNumber(device()) - size.width));
  // Starts four rows above the taller of board and stack: 10 rows with orbs up to row 12 give 16.
  const uint32_t y = std::max(highest, board_->rowsNumber()) + 4;
  if (wasMultispawn_ && lastSpawnFigure_) {
    x = TSAvoidLastFigure(randomSource(), x, size.width, static_cast<int32_t>(lastSpawnSlotPos_.x),
                          lastSpawnFigure_->size().width, columnsNumber(device()));
  }

  // Counted once, before this figure's orbs are added, so bombs drawn within the figure do not
  // change the limit for its later orbs.
  const uint32_t bombs = board_->bombsNum();
  TSOrbList placed;
  int32_t before = TSOrbColorNone;
  int32_t last = TSOrbColorNone;
  for (SlotPosition slot : figure->orbsPositionsFrom(SlotPositionMake(x, y))) {
    TSOrbColor color = randomOrbColor(randomSource(), level.orbColors);
    // Redraws while the two orbs before it share this colour, so a figure never holds three equal
    // colours in succession. The level must offer at least two drawable colours for the loop to
    // end.
    while (color == before && color == last)
      color = randomOrbColor(randomSource(), level.orbColors);
    int32_t kind = weightedRandomIndex(randomSource(), level.orbTypes);
    const TSOrbColor second = randomOrbColorOtherThan(randomSource(), level.orbColors, color);
    if (bombs >= 2 && TSIsBombType(kind)) kind = TSOrbTypeNormal;
    auto orb = TSOrbNode::orbWithType(sharedContext(), kind, color,
                                      kind == TSOrbTypeDualColor ? second : TSOrbColorNone);
    board_->spawnOrb(orb, slot);
    placed.push_back(orb);
    before = last;
    last = color;
  }

  if (spawnForced_) {
    const uint32_t bonus = TSForcedSpawnBonus(board_->maxCurrentRow(), board_->rowsNumber(),
                                              figure->complexity(), level.scoreMultiplier);
    board_->showExtraScore(bonus);
    increaseScore(bonus);
  }
  // Remembered for the next call, which reads it only while wasMultispawn_ says the phase goes on.
  lastSpawnFigure_ = figure;
  lastSpawnSlotPos_ = SlotPositionMake(x, y);
  if (auto watcher = observer()) watcher->sceneDidSpawnFigure(type, lastSpawnSlotPos_, placed);
}

void TSGameScene::forceSpawn() {
  turn_ += 1;
  TSPlayEffect(context(), "SFX/ExtraSpawn.caf");
  // Must come before the lines below: it clears spawnForced_ and restores the full interval. A
  // timer of 0 then lets the figure drop on the next spawning update.
  resetSpawn();
  spawnNumber_ = 1;
  spawnTimer_ = 0;
  spawnForced_ = true;
  changeStateTo(TSGameStateSpawning);
  lastTapTime_ = 0;
}
