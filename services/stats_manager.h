// Lifetime statistics of the player, kept as one record in the settings store under "Stats".
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/settings_store.h"
#include "engine/value.h"
#include "model/orb_statistics.h"

/// Points, moves, games, best combo, levels and destroyed orbs per colour, over all games.
class TSStatsManager : public TSOrbStatisticsSink {
 public:
  /// Number of orb colours counted, colour 0 to 8.
  static constexpr std::size_t kColorCount = 9;

  /// The screens' instance, made on first use on the store the program installed.
  static std::shared_ptr<TSStatsManager> sharedManager();
  /// Drops the instance so the next `sharedManager` starts from defaults (tests).
  static void resetSharedManager();
  /// Statistics kept in `store` (in memory only when null).
  explicit TSStatsManager(std::shared_ptr<TSSettingsStore> store);
  ~TSStatsManager() override;

  /// Loads the stored record, if any, into memory.
  void initialize();
  /// Writes the fields into the record and the record into the store, then flushes the store.
  void synchronize();

  /// Adds the increment of a score change.
  void addPoints(uint32_t points);
  /// Counts one finished move.
  void addTurn();
  /// Keeps the largest combo count seen at the end of a move.
  void comboOfSize(uint32_t comboCount);
  /// Counts one removed orb of the colour; colours outside 0 to 8 are not counted.
  void destroyedOrbOfColor(int32_t color) override;
  /// Books a finished game: best and average level, last points, games played.
  void endGameWithPoints(uint32_t points, uint32_t level);

  /// Orbs of the colour destroyed so far; 0 for colours outside 0 to 8.
  uint32_t orbsDestroyedForColor(int32_t color) const;
  /// A copy of the nine per-colour counts.
  std::vector<uint32_t> destroyedOrbs() const;
  /// Sum of the nine per-colour counts.
  uint32_t totalOrbsDestroyed() const;
  /// The record as last loaded or written.
  const TSValue::DictionaryType& stats() const { return stats_; }

  uint32_t totalPoints() const { return totalPoints_; }
  void setTotalPoints(uint32_t value) { totalPoints_ = value; }
  uint32_t lastPoints() const { return lastPoints_; }
  void setLastPoints(uint32_t value) { lastPoints_ = value; }
  uint32_t maxComboSize() const { return maxComboSize_; }
  void setMaxComboSize(uint32_t value) { maxComboSize_ = value; }
  uint32_t numberOfGames() const { return numberOfGames_; }
  void setNumberOfGames(uint32_t value) { numberOfGames_ = value; }
  uint32_t numberOfTurns() const { return numberOfTurns_; }
  void setNumberOfTurns(uint32_t value) { numberOfTurns_ = value; }
  uint32_t maxLevel() const { return maxLevel_; }
  void setMaxLevel(uint32_t value) { maxLevel_ = value; }
  float averageLevel() const { return averageLevel_; }
  void setAverageLevel(float value) { averageLevel_ = value; }

 private:
  uint32_t totalPoints_ = 0;
  uint32_t lastPoints_ = 0;
  uint32_t maxComboSize_ = 0;
  uint32_t numberOfGames_ = 0;
  uint32_t numberOfTurns_ = 0;
  uint32_t maxLevel_ = 0;
  float averageLevel_ = 0;
  std::vector<uint32_t> orbsDestroyed_ = std::vector<uint32_t>(kColorCount, 0);
  TSValue::DictionaryType stats_ = defaultRecord();

  static TSValue::DictionaryType defaultRecord();
  TSSettingsStore& store() const;

  std::shared_ptr<TSSettingsStore> store_;
};
