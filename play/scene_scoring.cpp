// The scene's score and level progress, the end of a game, and pausing and resuming.
#include <algorithm>

#include "engine/rating_prompt.h"
#include "engine/settings_store.h"

#include "model/board.h"
#include "model/helpers.h"
#include "model/levels.h"
#include "play/game_scene.h"
#include "play/scene_observer.h"
#include "presentation/hud_node.h"
#include "presentation/tutorial_node.h"
#include "services/achievements_manager.h"
#include "services/scores_manager.h"
#include "services/stats_manager.h"

namespace {

// The fill bar's fraction of a level; a level that needs no orbs shows full.
float levelFraction(uint32_t destroyed, uint32_t needed) {
  if (needed == 0) return 1.0f;
  return static_cast<float>(destroyed) / static_cast<float>(needed);
}

const TSColor kGameOverRed{1, 0, 0, 1};

}  // namespace

void TSGameScene::increaseScore(uint32_t points) {
  score_ += points;
  hud_->displayScore(score_);
  gameContext_->scores->saveScore(score_);
  gameContext_->stats->addPoints(points);
  if (auto watcher = observer()) watcher->sceneDidScore(points, score_);
}

void TSGameScene::addDestroyedOrbs(const TSOrbList& orbs) {
  const auto count = static_cast<uint32_t>(orbs.size());
  auto achievements = gameContext_->achievements;
  achievements->onTotalOrbsDestroyed(gameContext_->stats->destroyedOrbs(),
                                     static_cast<uint32_t>(board_->orbs().size()));
  achievements->onThisRoundOrbsDestroyed(orbs);

  const uint32_t needed = currentLevel().orbsToNextLevel;
  orbsDestroyed_ = std::min(orbsDestroyed_ + count, needed);
  hud_->moveFillBarTo(levelFraction(orbsDestroyed_, needed));
  if (orbsDestroyed_ >= needed) {
    nextLevel();
    orbsDestroyed_ = 0;
    hud_->moveFillBarTo(0);
  }
}

void TSGameScene::nextLevel() {
  levelsManager_->nextLevel();
  const uint32_t level = levelsManager_->levelNumber();
  hud_->displayLevel(level);
  gameContext_->achievements->onNextLevel(level);
  TSPlayEffect(context(), "SFX/LevelUp.caf");
  hud_->showLevelForAMoment();
  if (auto watcher = observer()) watcher->sceneDidReachLevel(level);
}

void TSGameScene::gameOver() {
  const uint32_t level = levelsManager_->levelNumber();
  TSPlayEffect(context(), "SFX/EndGame.caf");
  {
    // The records of the finished game and the removal of its saved line are one write: a
    // crash leaves either the game to continue or the game booked, never both.
    TSSettingsBatch oneWrite(settings());
    tutorial_->synchronize();

    // Every score increase already raised the stored high score, so asking the manager now
    // would never find a new one: compare with the high score as it stood when this game began.
    auto scores = gameContext_->scores;
    if (score_ > hiScoreAtStart_) {
      if (const auto& prompt = gameContext_->ratingPrompt) prompt->userDidSignificantEvent(true);
    }
    scores->saveScore(score_);
    scores->synchronize();

    auto stats = gameContext_->stats;
    stats->endGameWithPoints(score_, level);
    stats->synchronize();
    gameContext_->achievements->onGameOver(score_, stats->numberOfGames());
    TSRemoveSavedGame(settings());
  }

  board_->setHidden(true);
  hud_->hideLevelBar();
  if (auto watcher = observer()) watcher->sceneDidEndGame(score_, level, turn_);
  if (auto screen = gameViewController()) {
    screen->blinkOverlayWithColor(kGameOverRed, 1.6);
    screen->showGameMenuView(TSInGameViewGameOver, score_, level);
  }
}

void TSGameScene::pauseGame() {
  tutorial_->synchronize();
  gamePaused_ = true;
  TSPlayEffect(context(), "SFX/Button.caf");
  board_->pauseBoard();
  hud_->highlightTopDisplay();
  if (auto screen = gameViewController()) {
    screen->showGameMenuView(TSInGameViewPause, score_, levelsManager_->levelNumber());
  }
}

void TSGameScene::resumeGame() {
  auto screen = gameViewController();
  const double wait = screen ? screen->currentAnimationTime() : 0;
  std::weak_ptr<TSGameScene> weakSelf = std::static_pointer_cast<TSGameScene>(shared_from_this());
  runAfter(wait, [weakSelf] {
    if (auto self = weakSelf.lock()) self->gamePaused_ = false;
  });
  board_->resumeBoard();
}
