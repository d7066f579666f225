// The day's game on the game screen. It plays the service's seed for the day on a settings
// store and a high score of its own, so the classic saved game and high score stay as they
// are, while the statistics (process-wide, in memory) count it and are written back to the
// player's store when it ends. Only the day's first try is sent to the day's board.
#pragma once

#include <cstdint>
#include <memory>

#include "online/online_service.h"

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

  /// Makes the game's own store and high score the process-wide ones (again and again is
  /// once).
  void enter();
  /// Puts the player's own back and writes the statistics and tutorial state the game changed.
  void leave();
  /// A try starts; the day's first is noted in the player's store.
  void beginTry();
  /// The page that plays the player's counted try, when one was sent; else empty.
  std::string watchLink() const;
  /// The try ended with this score: sent to the day's board when it counts.
  void finishTry(uint32_t score);

 private:
  TSSettingsStore& playerStore() const;

  TSDailyBoardInfo board_;
  std::shared_ptr<TSOnlineService> service_;
  std::shared_ptr<TSSettingsStore> store_, playerStore_;
  std::shared_ptr<TSScoresManager> scores_, playerScores_;
  bool entered_ = false;
  bool counts_ = false;
  bool reported_ = false;
};
