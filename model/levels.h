// Level records: the built-in table, the records computed past its end, and the manager that
// holds the current level of one game.
#pragma once

#include <array>
#include <cstdint>

/// One level's rules, copied by value.
struct LevelSpec {
  uint32_t numberOfSpawns = 0;             ///< most figures in one spawning phase
  uint32_t orbsToNextLevel = 0;            ///< destroyed orbs that end the level
  float scoreMultiplier = 0;               ///< factor on every orb's score
  std::array<uint32_t, 10> orbTypes{};     ///< percent weight of each orb type 0 to 9
  std::array<uint32_t, 9> orbColors{};     ///< 1 when colour 0 to 8 is in play
  std::array<uint32_t, 11> figureTypes{};  ///< percent weight of each figure shape 0 to 10
  friend bool operator==(const LevelSpec&, const LevelSpec&) = default;
};

/// The eleven built-in records, level index 0 to 10.
extern const std::array<LevelSpec, 11> kLevelTable;

/// Index of the first level: 0.
uint32_t TSStartLevelNum();

/// The record of a level index: the table up to 10, computed after it.
LevelSpec TSLevelSpecForIndex(uint32_t index);

/// The current level of one game.
class TSLevelsManager {
 public:
  /// Starts at the first level.
  TSLevelsManager();

  /// Sets currentLevel to the record of levelNum.
  void prepareCurrentLevel();
  /// Advances one level.
  void nextLevel();
  /// Level number the player sees: levelNum + 1.
  uint32_t levelNumber() const { return levelNum_ + 1; }
  /// Sets the level by its number (1 for the first level).
  void setLevelNumber(uint32_t number);

  /// The record in force.
  const LevelSpec& currentLevel() const { return currentLevel_; }
  void setCurrentLevel(const LevelSpec& level) { currentLevel_ = level; }
  /// The level index; setting it leaves currentLevel as it is.
  uint32_t levelNum() const { return levelNum_; }
  void setLevelNum(uint32_t index) { levelNum_ = index; }

 private:
  uint32_t levelNum_ = 0;
  LevelSpec currentLevel_;
};
