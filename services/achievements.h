// The achievement kinds: each turns game events into progress from 0 to 1 and says whether the
// last event moved it far enough to be reported.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "online/online_service.h"

class TSOrbNode;

/// The orbs destroyed in one removal.
using TSDestroyedOrbs = std::vector<std::shared_ptr<TSOrbNode>>;

/// One achievement; every event handler of the base only clears `progressChanged`.
class TSAchievement {
 public:
  /// An achievement without a goal of its own (the clear-board kind uses it).
  static std::shared_ptr<TSAchievement> achievementWithName(const std::string& name);
  explicit TSAchievement(std::string name) : name_(std::move(name)) {}
  virtual ~TSAchievement() = default;

  /// The identifier registered with the online service.
  const std::string& name() const { return name_; }
  /// Progress from 0 to 1.
  float completion() const { return completion_; }
  void setCompletion(float completion) { completion_ = completion; }
  /// Whether the last event moved the progress so that it must be reported.
  bool progressChanged() const { return progressChanged_; }
  void setProgressChanged(bool changed) { progressChanged_ = changed; }

  /// Complete once the progress reaches 1.
  bool isCompleted() const { return completion_ >= 1.0f; }
  /// Sets the progress to 1.
  void markAsCompleted() { completion_ = 1.0f; }
  /// The progress as the online service takes it, in percent, with a completion banner.
  TSServiceAchievement gkAchievement() const;

  /// A new game starts.
  virtual void onGameStart();
  /// A game ended with the score; gamesPlayed counts this one.
  virtual void onGameOver(uint32_t score, uint32_t gamesPlayed);
  /// A move ended with the scene's turn number, score and combo count.
  virtual void onNextMove(uint32_t move, uint32_t score, uint32_t combo);
  /// The level number advanced.
  virtual void onNextLevel(uint32_t level);
  /// The per-colour totals of the statistics and the orbs left on the board.
  virtual void onTotalOrbsDestroyed(const std::vector<uint32_t>& totals, uint32_t orbsNumOnBoard);
  /// The orbs destroyed in the current removal.
  virtual void onThisRoundOrbsDestroyed(const TSDestroyedOrbs& orbs);

 protected:
  /// Sets the progress to 1 and marks it for reporting.
  void complete();

 private:
  std::string name_;
  float completion_ = 0;
  bool progressChanged_ = false;
};

/// Destroy `number` orbs in total, over all games.
class TSTotalDestroyedOrbsAchievement : public TSAchievement {
 public:
  static std::shared_ptr<TSTotalDestroyedOrbsAchievement> achievementWithName(
      const std::string& name, uint32_t number);
  TSTotalDestroyedOrbsAchievement(std::string name, uint32_t number)
      : TSAchievement(std::move(name)), number_(number) {}
  uint32_t number() const { return number_; }
  void onTotalOrbsDestroyed(const std::vector<uint32_t>& totals, uint32_t orbsNumOnBoard) override;

 private:
  uint32_t number_;
};

/// Destroy at least `number` orbs within one move.
class TSOrbsDestroyedAtOnceAchievement : public TSAchievement {
 public:
  static std::shared_ptr<TSOrbsDestroyedAtOnceAchievement> achievementWithName(
      const std::string& name, uint32_t number);
  TSOrbsDestroyedAtOnceAchievement(std::string name, uint32_t number)
      : TSAchievement(std::move(name)), number_(number) {}
  uint32_t number() const { return number_; }
  /// Orbs destroyed so far in the current move.
  uint32_t orbsDestroyed() const { return orbsDestroyed_; }
  void onNextMove(uint32_t move, uint32_t score, uint32_t combo) override;
  void onThisRoundOrbsDestroyed(const TSDestroyedOrbs& orbs) override;

 private:
  uint32_t number_;
  uint32_t orbsDestroyed_ = 0;
};

/// Destroy `number` orbs of one colour in total, over all games.
class TSDestroyedColorsAchievement : public TSAchievement {
 public:
  static std::shared_ptr<TSDestroyedColorsAchievement> achievementWithName(const std::string& name,
                                                                           int32_t orbColor,
                                                                           uint32_t number);
  TSDestroyedColorsAchievement(std::string name, int32_t orbColor, uint32_t number)
      : TSAchievement(std::move(name)), color_(orbColor), number_(number) {}
  int32_t color() const { return color_; }
  uint32_t number() const { return number_; }
  void onTotalOrbsDestroyed(const std::vector<uint32_t>& totals, uint32_t orbsNumOnBoard) override;

 private:
  int32_t color_;
  uint32_t number_;
};

/// Reach `score` points in one game.
class TSScoreInOneGameAchievement : public TSAchievement {
 public:
  static std::shared_ptr<TSScoreInOneGameAchievement> achievementWithName(const std::string& name,
                                                                          uint32_t score);
  TSScoreInOneGameAchievement(std::string name, uint32_t score)
      : TSAchievement(std::move(name)), score_(score) {}
  uint32_t score() const { return score_; }
  void onNextMove(uint32_t move, uint32_t score, uint32_t combo) override;

 private:
  uint32_t score_;
};

/// Reach exactly level `level`.
class TSReachLevelAchievement : public TSAchievement {
 public:
  static std::shared_ptr<TSReachLevelAchievement> achievementWithName(const std::string& name,
                                                                      uint32_t level);
  TSReachLevelAchievement(std::string name, uint32_t level)
      : TSAchievement(std::move(name)), level_(level) {}
  uint32_t level() const { return level_; }
  void onNextLevel(uint32_t level) override;

 private:
  uint32_t level_;
};

/// Reach level `beforeLevel` without destroying an orb of colour `avoidColor` in that game.
class TSAvoidOrbsAchievement : public TSAchievement {
 public:
  static std::shared_ptr<TSAvoidOrbsAchievement> achievementWithName(const std::string& name,
                                                                     int32_t avoidOrbColor,
                                                                     uint32_t beforeLevel);
  TSAvoidOrbsAchievement(std::string name, int32_t avoidOrbColor, uint32_t beforeLevel);
  int32_t avoidColor() const { return avoidColor_; }
  uint32_t beforeLevel() const { return beforeLevel_; }
  bool levelReached() const { return levelReached_; }
  bool orbsAvoided() const { return orbsAvoided_; }
  void onGameStart() override;
  void onNextLevel(uint32_t level) override;
  void onThisRoundOrbsDestroyed(const TSDestroyedOrbs& orbs) override;

 private:
  int32_t avoidColor_;
  uint32_t beforeLevel_;
  bool levelReached_ = false;
  bool orbsAvoided_ = true;
};

/// Lose a game within `targetMoves` moves.
class TSLooseInMovesAchievement : public TSAchievement {
 public:
  static std::shared_ptr<TSLooseInMovesAchievement> achievementWithName(const std::string& name,
                                                                        uint32_t moves);
  TSLooseInMovesAchievement(std::string name, uint32_t moves)
      : TSAchievement(std::move(name)), targetMoves_(moves) {}
  uint32_t targetMoves() const { return targetMoves_; }
  bool enoughMoves() const { return enoughMoves_; }
  void onNextMove(uint32_t move, uint32_t score, uint32_t combo) override;
  void onGameOver(uint32_t score, uint32_t gamesPlayed) override;

 private:
  uint32_t targetMoves_;
  bool enoughMoves_ = true;
};

/// Play `numberOfGames` games.
class TSPlayGamesAchievement : public TSAchievement {
 public:
  static std::shared_ptr<TSPlayGamesAchievement> achievementWithName(const std::string& name,
                                                                     uint32_t gamesNum);
  TSPlayGamesAchievement(std::string name, uint32_t gamesNum)
      : TSAchievement(std::move(name)), numberOfGames_(gamesNum) {}
  uint32_t numberOfGames() const { return numberOfGames_; }
  void onGameOver(uint32_t score, uint32_t gamesPlayed) override;

 private:
  uint32_t numberOfGames_;
};

/// Empty the board completely.
class TSClearBoardAchievement : public TSAchievement {
 public:
  static std::shared_ptr<TSClearBoardAchievement> achievementWithName(const std::string& name);
  explicit TSClearBoardAchievement(std::string name) : TSAchievement(std::move(name)) {}
  void onTotalOrbsDestroyed(const std::vector<uint32_t>& totals, uint32_t orbsNumOnBoard) override;
};

/// Make a combo of at least `comboLevel` chained matches in one move.
class TSComboAchievement : public TSAchievement {
 public:
  static std::shared_ptr<TSComboAchievement> achievementWithName(const std::string& name,
                                                                 uint32_t comboLevel);
  TSComboAchievement(std::string name, uint32_t comboLevel)
      : TSAchievement(std::move(name)), comboLevel_(comboLevel) {}
  uint32_t comboLevel() const { return comboLevel_; }
  void onNextMove(uint32_t move, uint32_t score, uint32_t combo) override;

 private:
  uint32_t comboLevel_;
};
