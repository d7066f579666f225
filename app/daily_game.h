// The day's game on the game screen. It plays the service's seed for the day in a game context
// whose settings store and high score are its own, so the classic saved game and high score
// stay as they are, while the statistics and achievements are the player's and count it. Only
// the day's first try is sent to the day's board.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "online/online_service.h"
#include "services/game_context.h"

class TSSettingsStore;
class TSScoresManager;

/// The settings key of the last day whose daily game was begun ("YYYYMMDD").
inline constexpr const char* kTSDailyTriedKey = "DailyTried";

/// One visit to the day's game, from the menu's DAILY button back to the menu.
class TSDailyGame {
 public:
  TSDailyGame(TSDailyBoardInfo board, std::shared_ptr<TSOnlineService> service);
  ~TSDailyGame();
  TSDailyGame(const TSDailyGame&) = delete;
  TSDailyGame& operator=(const TSDailyGame&) = delete;

  const TSDailyBoardInfo& board() const { return board_; }
  /// Whether the try under way is the day's first, the one that counts.
  bool counts() const { return counts_; }

  /// The context a try plays in: the program's, with the game's own store and high score (the
  /// caller gives it the day's seed).
  TSGameContext gameContext() const;
  /// A try starts; the day's first is noted in the player's store.
  void beginTry();
  /// The try ended with this score: sent to the day's board when it counts.
  void finishTry(uint32_t score);
  /// The page that plays the player's counted try, when one was sent; else empty.
  std::string watchLink() const;
  /// Back to the menu: the tutorial cards seen in the day's game are the player's too.
  void leave();

 private:
  TSDailyBoardInfo board_;
  std::shared_ptr<TSOnlineService> service_;
  std::shared_ptr<TSSettingsStore> store_;
  std::shared_ptr<TSScoresManager> scores_;
  bool counts_ = false;
  bool reported_ = false;
  bool left_ = false;
};
