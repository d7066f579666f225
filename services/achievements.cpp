// Event rules of the achievement kinds: how each game event moves an achievement's progress.
#include "services/achievements.h"

#include <algorithm>

#include "model/orb.h"

namespace {

// Progress toward a goal of `number`, clamped to [0, 1]; a goal of 0 counts as reached.
float progressToward(uint64_t count, uint32_t number) {
  if (number == 0) return 1.0f;
  return std::clamp(static_cast<float>(count) / static_cast<float>(number), 0.0f, 1.0f);
}

}  // namespace

std::shared_ptr<TSAchievement> TSAchievement::achievementWithName(const std::string& name) {
  return std::make_shared<TSAchievement>(name);
}

TSServiceAchievement TSAchievement::gkAchievement() const {
  return {name_, static_cast<double>(completion_) * 100.0, true};
}

void TSAchievement::complete() {
  progressChanged_ = true;
  completion_ = 1.0f;
}

void TSAchievement::onGameStart() {
  progressChanged_ = false;
}
void TSAchievement::onGameOver(uint32_t, uint32_t) {
  progressChanged_ = false;
}
void TSAchievement::onNextMove(uint32_t, uint32_t, uint32_t) {
  progressChanged_ = false;
}
void TSAchievement::onNextLevel(uint32_t) {
  progressChanged_ = false;
}
void TSAchievement::onTotalOrbsDestroyed(const std::vector<uint32_t>&, uint32_t) {
  progressChanged_ = false;
}
void TSAchievement::onThisRoundOrbsDestroyed(const TSDestroyedOrbs&) {
  progressChanged_ = false;
}

// Total destroyed: the totals never shrink, so this reports on every call until the goal.
std::shared_ptr<TSTotalDestroyedOrbsAchievement>
TSTotalDestroyedOrbsAchievement::achievementWithName(const std::string& name, uint32_t number) {
  return std::make_shared<TSTotalDestroyedOrbsAchievement>(name, number);
}

void TSTotalDestroyedOrbsAchievement::onTotalOrbsDestroyed(const std::vector<uint32_t>& totals,
                                                           uint32_t) {
  setProgressChanged(false);
  uint64_t sum = 0;
  for (uint32_t count : totals) sum += count;
  float progress = progressToward(sum, number_);
  if (progress >= completion()) {
    setCompletion(progress);
    setProgressChanged(true);
  }
}

// Destroyed at once: counts the orbs of every removal within one move.
std::shared_ptr<TSOrbsDestroyedAtOnceAchievement>
TSOrbsDestroyedAtOnceAchievement::achievementWithName(const std::string& name, uint32_t number) {
  return std::make_shared<TSOrbsDestroyedAtOnceAchievement>(name, number);
}

void TSOrbsDestroyedAtOnceAchievement::onNextMove(uint32_t, uint32_t, uint32_t) {
  orbsDestroyed_ = 0;
}

void TSOrbsDestroyedAtOnceAchievement::onThisRoundOrbsDestroyed(const TSDestroyedOrbs& orbs) {
  setProgressChanged(false);
  uint64_t count = static_cast<uint64_t>(orbsDestroyed_) + orbs.size();
  orbsDestroyed_ = static_cast<uint32_t>(std::min<uint64_t>(count, UINT32_MAX));
  if (orbsDestroyed_ >= number_ && completion() < 1.0f) complete();
}

// Destroyed of one colour: like the total, on the colour's own count.
std::shared_ptr<TSDestroyedColorsAchievement> TSDestroyedColorsAchievement::achievementWithName(
    const std::string& name, int32_t orbColor, uint32_t number) {
  return std::make_shared<TSDestroyedColorsAchievement>(name, orbColor, number);
}

void TSDestroyedColorsAchievement::onTotalOrbsDestroyed(const std::vector<uint32_t>& totals,
                                                        uint32_t) {
  setProgressChanged(false);
  bool listed = color_ >= 0 && static_cast<std::size_t>(color_) < totals.size();
  uint32_t count = listed ? totals[static_cast<std::size_t>(color_)] : 0;
  float progress = progressToward(count, number_);
  if (progress >= completion()) {
    setCompletion(progress);
    setProgressChanged(true);
  }
}

// Score in one game: only a move that ends at or above the goal counts.
std::shared_ptr<TSScoreInOneGameAchievement> TSScoreInOneGameAchievement::achievementWithName(
    const std::string& name, uint32_t score) {
  return std::make_shared<TSScoreInOneGameAchievement>(name, score);
}

void TSScoreInOneGameAchievement::onNextMove(uint32_t, uint32_t score, uint32_t) {
  if (score_ > score) {
    setCompletion(0);
    return;
  }
  setProgressChanged(completion() < 1.0f);
  setCompletion(1.0f);
}

// Combo: the same test on the move's combo count.
std::shared_ptr<TSComboAchievement> TSComboAchievement::achievementWithName(const std::string& name,
                                                                            uint32_t comboLevel) {
  return std::make_shared<TSComboAchievement>(name, comboLevel);
}

void TSComboAchievement::onNextMove(uint32_t, uint32_t, uint32_t combo) {
  if (comboLevel_ > combo) {
    setCompletion(0);
    return;
  }
  setProgressChanged(completion() < 1.0f);
  setCompletion(1.0f);
}

// Reach level: only the exact level counts.
std::shared_ptr<TSReachLevelAchievement> TSReachLevelAchievement::achievementWithName(
    const std::string& name, uint32_t level) {
  return std::make_shared<TSReachLevelAchievement>(name, level);
}

void TSReachLevelAchievement::onNextLevel(uint32_t level) {
  if (level != level_) {
    setCompletion(0);
    return;
  }
  setProgressChanged(completion() < 1.0f);
  setCompletion(1.0f);
}

// Avoid orbs: one orb of the colour spoils the rest of the game.
std::shared_ptr<TSAvoidOrbsAchievement> TSAvoidOrbsAchievement::achievementWithName(
    const std::string& name, int32_t avoidOrbColor, uint32_t beforeLevel) {
  return std::make_shared<TSAvoidOrbsAchievement>(name, avoidOrbColor, beforeLevel);
}

TSAvoidOrbsAchievement::TSAvoidOrbsAchievement(std::string name, int32_t avoidOrbColor,
                                               uint32_t beforeLevel)
    : TSAchievement(std::move(name)), avoidColor_(avoidOrbColor), beforeLevel_(beforeLevel) {
  TSAvoidOrbsAchievement::onGameStart();
}

void TSAvoidOrbsAchievement::onGameStart() {
  levelReached_ = false;
  orbsAvoided_ = true;
}

void TSAvoidOrbsAchievement::onThisRoundOrbsDestroyed(const TSDestroyedOrbs& orbs) {
  if (!orbsAvoided_) return;
  bool hit = std::any_of(orbs.begin(), orbs.end(), [this](const auto& orb) {
    return orb && static_cast<int32_t>(orb->orbColor()) == avoidColor_;
  });
  if (hit) orbsAvoided_ = false;
}

void TSAvoidOrbsAchievement::onNextLevel(uint32_t level) {
  setProgressChanged(false);
  levelReached_ = level >= beforeLevel_;
  if (levelReached_ && orbsAvoided_ && completion() < 1.0f) {
    complete();
  } else {
    setCompletion(0);
  }
}

// Lose in moves: the last finished move decides whether the game ended early enough.
std::shared_ptr<TSLooseInMovesAchievement> TSLooseInMovesAchievement::achievementWithName(
    const std::string& name, uint32_t moves) {
  return std::make_shared<TSLooseInMovesAchievement>(name, moves);
}

void TSLooseInMovesAchievement::onNextMove(uint32_t move, uint32_t, uint32_t) {
  enoughMoves_ = move <= targetMoves_;
}

void TSLooseInMovesAchievement::onGameOver(uint32_t, uint32_t) {
  setProgressChanged(false);
  if (enoughMoves_ && completion() < 1.0f) {
    complete();
  } else {
    setCompletion(0);
  }
}

// Play games: every game over reports the new share of the goal, unclamped.
std::shared_ptr<TSPlayGamesAchievement> TSPlayGamesAchievement::achievementWithName(
    const std::string& name, uint32_t gamesNum) {
  return std::make_shared<TSPlayGamesAchievement>(name, gamesNum);
}

void TSPlayGamesAchievement::onGameOver(uint32_t, uint32_t gamesPlayed) {
  setProgressChanged(true);
  setCompletion(numberOfGames_ == 0
                    ? 1.0f
                    : static_cast<float>(gamesPlayed) / static_cast<float>(numberOfGames_));
}

// Clear board: no orb left on the board.
std::shared_ptr<TSClearBoardAchievement> TSClearBoardAchievement::achievementWithName(
    const std::string& name) {
  return std::make_shared<TSClearBoardAchievement>(name);
}

void TSClearBoardAchievement::onTotalOrbsDestroyed(const std::vector<uint32_t>&,
                                                   uint32_t orbsNumOnBoard) {
  if (orbsNumOnBoard == 0 && completion() < 1.0f) {
    complete();
  } else {
    setProgressChanged(false);
  }
}
