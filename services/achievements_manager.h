// The 22 achievements of the game: built once, fed the game's events, reported to the online
// service as they move.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "online/online_service.h"
#include "services/achievements.h"

/// Holds the fixed list of achievements and dispatches events to the incomplete ones.
class TSAchievementsManager : public std::enable_shared_from_this<TSAchievementsManager> {
 public:
  /// The process-wide instance, created on first use.
  static std::shared_ptr<TSAchievementsManager> sharedManager();
  /// Drops the instance so the next `sharedManager` starts fresh (tests).
  static void resetSharedManager();

  /// The online service progress is reported to and loaded from.
  void setOnlineService(std::shared_ptr<TSOnlineService> service);

  /// Builds the list of achievements.
  void initialize();
  /// The achievements, in their fixed order.
  const std::vector<std::shared_ptr<TSAchievement>>& achievements() const { return achievements_; }
  /// The first achievement with the identifier, or nothing.
  std::shared_ptr<TSAchievement> achievementOfId(const std::string& identifier) const;
  /// When available, marks the achievements the service lists as completed.
  void loadProgressFromGameCenterIfAvailable(bool available);
  /// Calls the block with every incomplete achievement and reports those that moved, in one call.
  void updateAchievementsWithBlock(const std::function<void(TSAchievement&)>& block);

  /// A new game scene was presented.
  void onGameStart();
  /// A move ended with no further matches.
  void onNextMove(uint32_t move, uint32_t score, uint32_t combo);
  /// The level number advanced.
  void onNextLevel(uint32_t level);
  /// The statistics' per-colour totals and the number of orbs on the board.
  void onTotalOrbsDestroyed(const std::vector<uint32_t>& totals, uint32_t orbsNumOnBoard);
  /// The orbs destroyed in the current removal.
  void onThisRoundOrbsDestroyed(const TSDestroyedOrbs& orbs);
  /// The game ended; gamesPlayed is the statistics' number of games, this one included.
  void onGameOver(uint32_t score, uint32_t gamesPlayed);

 private:
  std::vector<std::shared_ptr<TSAchievement>> achievements_;
  std::shared_ptr<TSOnlineService> service_;
};
