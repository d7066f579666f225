// The day's game's own context, and its one counted try.
#include "app/daily_game.h"

#include "app/default_context.h"
#include "engine/settings_store.h"
#include "presentation/tutorial_node.h"
#include "services/scores_manager.h"

// Members are initialised in the order the header declares them, so store_ must stay declared
// before scores_, which is built on it.
TSDailyGame::TSDailyGame(TSDailyBoardInfo board, std::shared_ptr<TSOnlineService> service)
    : board_(std::move(board)),
      service_(std::move(service)),
      store_(std::make_shared<TSMemorySettingsStore>()),
      scores_(std::make_shared<TSScoresManager>(store_)) {
  // The tutorial goes on from where the player is: cards seen are not shown again.
  if (auto tutorial = TSSettingsStore::standard().objectForKey(kTSTutorialStateKey))
    store_->setObject(kTSTutorialStateKey, *tutorial);
  scores_->initialize();
}

TSDailyGame::~TSDailyGame() {
  leave();
}

TSGameContext TSDailyGame::gameContext() const {
  TSGameContext context = TSProcessGameContext();
  context.settings = store_;
  context.scores = scores_;
  return context;
}

// The day is written when the try starts, so a try given up halfway still uses it up. With
// "20261218" stored and the same day on the board, counts_ is false; a missing key reads as "" and
// counts.
void TSDailyGame::beginTry() {
  TSSettingsStore& player = TSSettingsStore::standard();
  counts_ = player.stringForKey(kTSDailyTriedKey).value_or("") != board_.day;
  reported_ = false;
  if (!counts_) return;
  player.setObject(kTSDailyTriedKey, board_.day);
  player.synchronize();
}

// reported_ is set before sending, so a second call for the same try sends nothing; beginTry()
// clears it again.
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

// The destructor calls this too; left_ makes sure the tutorial state is copied back once.
void TSDailyGame::leave() {
  if (left_) return;
  left_ = true;
  if (auto tutorial = store_->objectForKey(kTSTutorialStateKey)) {
    TSSettingsStore::standard().setObject(kTSTutorialStateKey, *tutorial);
    TSSettingsStore::standard().synchronize();
  }
}
