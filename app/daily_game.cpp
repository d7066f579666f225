// Swapping the day's game's own services in and out, and its one counted try.
#include "app/daily_game.h"

#include "engine/settings_store.h"
#include "presentation/tutorial_node.h"
#include "services/scores_manager.h"
#include "services/stats_manager.h"

TSDailyGame::TSDailyGame(TSDailyBoardInfo board, std::shared_ptr<TSOnlineService> service)
    : board_(std::move(board)),
      service_(std::move(service)),
      store_(std::make_shared<TSMemorySettingsStore>()),
      scores_(std::make_shared<TSScoresManager>()) {}

TSDailyGame::~TSDailyGame() {
  leave();
}

TSSettingsStore& TSDailyGame::playerStore() const {
  return entered_ ? *playerStore_ : TSSettingsStore::standard();
}

void TSDailyGame::enter() {
  if (entered_) return;
  // The tutorial goes on from where the player is: cards seen are not shown again.
  if (auto tutorial = TSSettingsStore::standard().objectForKey(kTSTutorialStateKey))
    store_->setObject(kTSTutorialStateKey, *tutorial);
  else
    store_->removeObjectForKey(kTSTutorialStateKey);
  playerStore_ = TSSettingsStore::exchangeStandard(store_);
  playerScores_ = TSScoresManager::exchangeSharedManager(scores_);
  entered_ = true;
  if (!scores_->initialized()) scores_->initialize();
}

void TSDailyGame::leave() {
  if (!entered_) return;
  TSScoresManager::exchangeSharedManager(playerScores_);
  TSSettingsStore::exchangeStandard(playerStore_);
  entered_ = false;
  if (auto tutorial = store_->objectForKey(kTSTutorialStateKey))
    TSSettingsStore::standard().setObject(kTSTutorialStateKey, *tutorial);
  // The statistics counted the day's game in memory; their last write went to the game's store.
  TSStatsManager::sharedManager()->synchronize();
  playerScores_.reset();
  playerStore_.reset();
}

void TSDailyGame::beginTry() {
  TSSettingsStore& store = playerStore();
  counts_ = store.stringForKey(kTSDailyTriedKey).value_or("") != board_.day;
  reported_ = false;
  if (!counts_) return;
  store.setObject(kTSDailyTriedKey, board_.day);
  store.synchronize();
}

void TSDailyGame::finishTry(uint32_t score) {
  if (!counts_ || reported_ || !service_) return;
  reported_ = true;
  TSLeaderboardScore entry;
  entry.leaderboardID = board_.leaderboardID;
  entry.value = score;
  service_->reportScore(entry, nullptr);
}

std::string TSDailyGame::watchLink() const {
  if (!reported_ || !service_) return {};
  return service_->watchLink(board_.leaderboardID, service_->localPlayer().playerID);
}
