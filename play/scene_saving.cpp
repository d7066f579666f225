// The scene's saved game: one line under "SavedGame", checked by its digest when read back.
#include "engine/settings_store.h"
#include "model/board.h"
#include "model/helpers.h"
#include "model/levels.h"
#include "play/game_scene.h"
#include "play/saved_game.h"

std::string TSGameScene::savedGameLine() const {
  TSSavedGameRecord record;
  record.score = score_;
  record.turn = turn_;
  record.orbsDestroyed = orbsDestroyed_;
  record.levelNumber = levelsManager_->levelNumber();
  record.board = board_->save();
  return TSSavedGameLine(record);
}

void TSGameScene::save() {
  if (state_ == TSGameStateGameOver) return;
  TSSettingsStore& store = TSSettingsStore::standard();
  store.setObject(kTSSavedGameKey, savedGameLine());
  store.synchronize();
}

void TSGameScene::loadSavedGame() {
  const std::optional<std::string> line = TSSettingsStore::standard().stringForKey(kTSSavedGameKey);
  const std::optional<TSSavedGameRecord> record = line ? TSParseSavedGameLine(*line) : std::nullopt;
  if (!record) {
    score_ = 0;
    turn_ = 0;
    orbsDestroyed_ = 0;
    levelsManager_->setLevelNumber(1);
    boardSavedString_ = std::string();
    return;
  }
  score_ = record->score;
  turn_ = record->turn;
  orbsDestroyed_ = record->orbsDestroyed;
  // Level 0 or a negative level would wrap to an enormous index; such a line was not written
  // by the game, so it restarts from the first level.
  const auto level = static_cast<int32_t>(record->levelNumber);
  levelsManager_->setLevelNumber(level >= 1 ? record->levelNumber : 1);
  boardSavedString_ = record->board;
}
