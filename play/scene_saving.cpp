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
  record.deviceClass = TSIsTablet(device()) ? TSDeviceClassTablet : TSDeviceClassPhone;
  return TSSavedGameLine(record);
}

// A board of the other device class would lose or misplace orbs here: its line waits under
// that class's own key, and a line that waited for this class comes back.
void TSGameScene::keepSavedGameForItsDevice() {
  TSSettingsStore& store = settings();
  const TSDeviceClass here = TSIsTablet(device()) ? TSDeviceClassTablet : TSDeviceClassPhone;
  bool changed = false;
  std::optional<TSDeviceClass> keptFor;
  if (const std::optional<std::string> line = store.stringForKey(kTSSavedGameKey)) {
    const std::optional<TSSavedGameRecord> record = TSParseSavedGameLine(*line);
    if (record && record->deviceClass && *record->deviceClass != here) {
      keptFor = record->deviceClass;
      store.setObject(TSSavedGameKeyForDevice(*keptFor), *line);
      store.removeObjectForKey(kTSSavedGameKey);
      changed = true;
    }
  }
  const std::string waiting = TSSavedGameKeyForDevice(here);
  if (!store.objectForKey(kTSSavedGameKey)) {
    if (const std::optional<std::string> kept = store.stringForKey(waiting)) {
      store.setObject(kTSSavedGameKey, *kept);
      store.removeObjectForKey(waiting);
      changed = true;
    }
  }
  if (changed) store.synchronize();
  if (keptFor) {
    const char* device = *keptFor == TSDeviceClassTablet ? "tablet" : "phone";
    notice_ = std::string("The saved game was played on a ") + device + ": it is kept for the " +
              device +
              (TSSavedGameExists(settings()) ? ", and this device's own game goes on."
                                             : ", and a new game starts here.");
  }
}

void TSGameScene::save() {
  if (state_ == TSGameStateGameOver) return;
  TSSettingsStore& store = settings();
  store.setObject(kTSSavedGameKey, savedGameLine());
  store.synchronize();
}

void TSGameScene::loadSavedGame() {
  const std::optional<std::string> line = settings().stringForKey(kTSSavedGameKey);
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
