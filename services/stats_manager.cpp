// Lifetime statistics: counters fed by play, the end-of-game averages and the stored record.
#include "services/stats_manager.h"

#include <cmath>
#include <numeric>

#include "engine/settings_store.h"
#include "services/shared_instance.h"

namespace {

// Counts play in plain fields and moves them to and from one dictionary in the settings store.
// initialize fills the fields from the stored record and belongs before play, since it overwrites
// what was counted; synchronize copies them back and flushes. Between those calls stats_ lags
// behind the fields. The shared instance is also the sink for destroyed orbs, registered by plain
// pointer, so making, exchanging, resetting and destroying a manager must each keep that pointer
// in step.
const char* const kStatsKey = "Stats";
// These names are part of the stored data: after a rename, existing records read as 0 for that
// entry.
const char* const kTotalPointsKey = "TotalPoints";
const char* const kLastPointsKey = "LastPoints";
const char* const kMaxComboSizeKey = "MaxComboSize";
const char* const kNumberOfGamesKey = "NumberOfGames";
const char* const kNumberOfTurnsKey = "NumberOfTurns";
const char* const kMaxLevelKey = "MaxLevel";
const char* const kAverageLevelKey = "AverageLevel";
const char* const kOrbsDestroyedKey = "OrbsDestroyed";

// A stored count; anything that is not a whole number from 0 to 2^32 - 1 reads as 0.
uint32_t countValue(const TSValue& value) {
  if (!value.isNumber()) return 0;
  int64_t number = value.integerValue();
  // Checked in 64 bits before narrowing: a bare cast would turn -1 into 4294967295 and 4294967297
  // into 1.
  return number < 0 || number > int64_t{UINT32_MAX} ? 0 : static_cast<uint32_t>(number);
}

uint32_t countForKey(const TSValue::DictionaryType& record, const char* key) {
  auto it = record.find(key);
  return it == record.end() ? 0 : countValue(it->second);
}

// The stored average; a value a float cannot hold reads as 0.
float averageForKey(const TSValue::DictionaryType& record, const char* key) {
  auto it = record.find(key);
  if (it == record.end() || !it->second.isNumber()) return 0;
  float average = static_cast<float>(it->second.doubleValue());
  // An infinity or NaN would stay in the running mean for good, since each later game builds on
  // the old value.
  return std::isfinite(average) ? average : 0.0f;
}

// Exactly nine counts: a short or missing list is padded with zeros, extra entries are dropped.
std::vector<uint32_t> colorCounts(const TSValue::DictionaryType& record) {
  std::vector<uint32_t> counts(TSStatsManager::kColorCount, 0);
  auto it = record.find(kOrbsDestroyedKey);
  if (it == record.end()) return counts;
  const TSValue::ListType& stored = it->second.listValue();
  // Bounded by both lengths: a stored list of three fills colours 0 to 2 and leaves 3 to 8 at
  // zero.
  for (std::size_t i = 0; i < counts.size() && i < stored.size(); ++i) {
    counts[i] = countValue(stored[i]);
  }
  return counts;
}

// Guards the unchecked indexing of orbsDestroyed_, both when counting and when reading.
bool isColorIndex(int32_t color) {
  return color >= 0 && static_cast<std::size_t>(color) < TSStatsManager::kColorCount;
}

}  // namespace

std::shared_ptr<TSStatsManager> TSStatsManager::sharedManager() {
  // The screens' instance keeps the store the program installed at start.
  return TSSharedInstance<TSStatsManager>::get(
      [] { return std::make_shared<TSStatsManager>(TSSettingsStore::installed()); });
}

void TSStatsManager::resetSharedManager() {
  TSSharedInstance<TSStatsManager>::reset();
}

// Without a store the records are kept in memory only.
TSStatsManager::TSStatsManager(std::shared_ptr<TSSettingsStore> store)
    : store_(store ? std::move(store) : std::make_shared<TSMemorySettingsStore>()) {}

TSStatsManager::~TSStatsManager() = default;

TSSettingsStore& TSStatsManager::store() const {
  return *store_;
}

// The starting value of stats_, which stays when the store holds no usable record.
TSValue::DictionaryType TSStatsManager::defaultRecord() {
  TSValue::ListType zeros(kColorCount, TSValue(0));
  return {
      {kTotalPointsKey, 0},     {kLastPointsKey, 0},        {kMaxComboSizeKey, 0},
      {kNumberOfGamesKey, 0},   {kNumberOfTurnsKey, 0},     {kMaxLevelKey, 0},
      {kAverageLevelKey, 0.0f}, {kOrbsDestroyedKey, zeros},
  };
}

void TSStatsManager::initialize() {
  std::optional<TSValue> stored = store().objectForKey(kStatsKey);
  if (!stored || !stored->isDictionary()) return;
  stats_ = stored->dictionaryValue();
  totalPoints_ = countForKey(stats_, kTotalPointsKey);
  lastPoints_ = countForKey(stats_, kLastPointsKey);
  maxComboSize_ = countForKey(stats_, kMaxComboSizeKey);
  numberOfGames_ = countForKey(stats_, kNumberOfGamesKey);
  numberOfTurns_ = countForKey(stats_, kNumberOfTurnsKey);
  maxLevel_ = countForKey(stats_, kMaxLevelKey);
  averageLevel_ = averageForKey(stats_, kAverageLevelKey);
  orbsDestroyed_ = colorCounts(stats_);
}

void TSStatsManager::synchronize() {
  stats_[kTotalPointsKey] = totalPoints_;
  stats_[kLastPointsKey] = lastPoints_;
  stats_[kMaxComboSizeKey] = maxComboSize_;
  stats_[kNumberOfGamesKey] = numberOfGames_;
  stats_[kNumberOfTurnsKey] = numberOfTurns_;
  stats_[kMaxLevelKey] = maxLevel_;
  stats_[kAverageLevelKey] = averageLevel_;
  stats_[kOrbsDestroyedKey] = TSValue::ListType(orbsDestroyed_.begin(), orbsDestroyed_.end());
  TSSettingsStore& store = this->store();
  store.setObject(kStatsKey, stats_);
  store.synchronize();
}

void TSStatsManager::addPoints(uint32_t points) {
  totalPoints_ += points;
}

void TSStatsManager::addTurn() {
  numberOfTurns_ += 1;
}

void TSStatsManager::comboOfSize(uint32_t comboCount) {
  maxComboSize_ = std::max(maxComboSize_, comboCount);
}

void TSStatsManager::destroyedOrbOfColor(int32_t color) {
  if (isColorIndex(color)) orbsDestroyed_[static_cast<std::size_t>(color)] += 1;
}

// Leaves the total alone; points reach it through addPoints during play.
void TSStatsManager::endGameWithPoints(uint32_t points, uint32_t level) {
  maxLevel_ = std::max(maxLevel_, level);
  lastPoints_ = points;
  // Raised before the mean is computed, which divides by the count including this game.
  numberOfGames_ += 1;
  // Incremental mean in single precision: the first game sets it to its level exactly. A count
  // that wrapped to 0 (a hand-edited record) restarts the mean instead of dividing by zero.
  float games = static_cast<float>(numberOfGames_);
  float levelNumber = static_cast<float>(level);
  // Levels 4, 7 and 1 give 4, then 4 + 3/2 = 5.5, then 5.5 - 4.5/3 = 4, with no need to store a
  // sum of levels.
  averageLevel_ = games == 0 ? levelNumber : averageLevel_ + (levelNumber - averageLevel_) / games;
}

uint32_t TSStatsManager::orbsDestroyedForColor(int32_t color) const {
  return isColorIndex(color) ? orbsDestroyed_[static_cast<std::size_t>(color)] : 0;
}

std::vector<uint32_t> TSStatsManager::destroyedOrbs() const {
  return orbsDestroyed_;
}

uint32_t TSStatsManager::totalOrbsDestroyed() const {
  // The start value sets the type of the sum, so it is added up in 32 bits, modulo 2^32.
  return std::accumulate(orbsDestroyed_.begin(), orbsDestroyed_.end(), uint32_t{0});
}
