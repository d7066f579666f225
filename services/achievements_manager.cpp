// The fixed list of achievements, the dispatch of game events to them and the reports to the
// online service.
#include "services/achievements_manager.h"

#include <mutex>

namespace {

// Keeps one shared manager behind a lock and passes each game event through the achievements in a
// single loop. The incomplete ones update their own progress, and those flagged as changed go to
// the online service in one report. A new manager has an empty list and no service, so initialize
// and setOnlineService must run before events count and reports go out. The lock covers access to
// the shared pointer, not the list or the progress.
std::mutex& sharedLock() {
  static std::mutex lock;
  return lock;
}

std::shared_ptr<TSAchievementsManager>& sharedInstance() {
  static std::shared_ptr<TSAchievementsManager> instance;
  return instance;
}

// The list in its fixed order: events reach the achievements and reports are gathered in it.
std::vector<std::shared_ptr<TSAchievement>> makeAchievements() {
  // Goals of one kind advance side by side: at 20000 orbs the 15000 goal is complete and the 35000
  // goal stands at about 57 percent. Where a colour is given it comes before the level or count,
  // and swapping the two would still compile.
  return {
      TSTotalDestroyedOrbsAchievement::achievementWithName("N1_TOTAL_ORBS_DESTROYED", 15000),
      TSTotalDestroyedOrbsAchievement::achievementWithName("N2_TOTAL_ORBS_DESTROYED", 35000),
      TSOrbsDestroyedAtOnceAchievement::achievementWithName("N_ORBS_AT_ONCE", 35),
      TSScoreInOneGameAchievement::achievementWithName("N1_SCORE_IN_ONE_GAME", 75000),
      TSScoreInOneGameAchievement::achievementWithName("N2_SCORE_IN_ONE_GAME", 150000),
      TSComboAchievement::achievementWithName("N1_COMBO", 7),
      TSComboAchievement::achievementWithName("N2_COMBO", 8),
      TSReachLevelAchievement::achievementWithName("REACH_LEVEL_N", 10),
      TSAvoidOrbsAchievement::achievementWithName("AVOID_BLACKS_FOR_N_LEVELS", 8, 4),
      TSLooseInMovesAchievement::achievementWithName("LOOSE_IN_N_MOVES", 8),
      TSPlayGamesAchievement::achievementWithName("PLAY_N1_GAMES", 150),
      TSPlayGamesAchievement::achievementWithName("PLAY_N2_GAMES", 300),
      TSDestroyedColorsAchievement::achievementWithName("N_GREEN_ORBS_DESTROYED", 0, 6000),
      TSDestroyedColorsAchievement::achievementWithName("N_YELLOW_ORBS_DESTROYED", 1, 6000),
      TSDestroyedColorsAchievement::achievementWithName("N_BRONZE_ORBS_DESTROYED", 2, 6000),
      TSDestroyedColorsAchievement::achievementWithName("N_ORANGE_ORBS_DESTROYED", 3, 5000),
      TSDestroyedColorsAchievement::achievementWithName("N_RED_ORBS_DESTROYED", 4, 5000),
      TSDestroyedColorsAchievement::achievementWithName("N_LIGHT_BLUE_ORBS_DESTROYED", 5, 4000),
      TSDestroyedColorsAchievement::achievementWithName("N_NAVY_BLUE_ORBS_DESTROYED", 6, 4000),
      TSDestroyedColorsAchievement::achievementWithName("N_PINK_ORBS_DESTROYED", 7, 2000),
      TSDestroyedColorsAchievement::achievementWithName("N_RARE_ORBS_DESTROYED", 8, 200),
      TSClearBoardAchievement::achievementWithName("CLEAR_BOARD"),
  };
}

}  // namespace

std::shared_ptr<TSAchievementsManager> TSAchievementsManager::sharedManager() {
  std::lock_guard<std::mutex> guard(sharedLock());
  auto& instance = sharedInstance();
  if (!instance) instance = std::make_shared<TSAchievementsManager>();
  return instance;
}

std::shared_ptr<TSAchievementsManager> TSAchievementsManager::exchangeSharedManager(
    std::shared_ptr<TSAchievementsManager> manager) {
  std::lock_guard<std::mutex> guard(sharedLock());
  auto old = sharedInstance();
  // A null manager is accepted; the next sharedManager call then creates a new one.
  sharedInstance() = std::move(manager);
  return old;
}

void TSAchievementsManager::resetSharedManager() {
  std::lock_guard<std::mutex> guard(sharedLock());
  sharedInstance().reset();
}

void TSAchievementsManager::setOnlineService(std::shared_ptr<TSOnlineService> service) {
  service_ = std::move(service);
}

void TSAchievementsManager::initialize() {
  // Calling this again replaces every achievement and drops the progress held so far.
  achievements_ = makeAchievements();
}

std::shared_ptr<TSAchievement> TSAchievementsManager::achievementOfId(
    const std::string& identifier) const {
  for (const auto& achievement : achievements_) {
    if (achievement->name() == identifier) return achievement;
  }
  return nullptr;
}

void TSAchievementsManager::loadProgressFromGameCenterIfAvailable(bool available) {
  if (!available || !service_) return;
  // The answer only marks achievements complete; a manager reset meanwhile gets nothing.
  std::weak_ptr<TSAchievementsManager> weakSelf = weak_from_this();
  // The callback holds a weak pointer, so a pending load doesn't keep a replaced manager alive.
  service_->loadAchievements(
      [weakSelf](std::vector<TSServiceAchievement> loaded, std::optional<TSServiceError> error) {
        auto self = weakSelf.lock();
        if (!self || error) return;
        for (const auto& entry : loaded) {
          // Partial progress from the service is ignored; local events rebuild it.
          if (!entry.isCompleted()) continue;
          if (auto achievement = self->achievementOfId(entry.identifier)) {
            // Leaves progressChanged alone, so loading sends no report back.
            achievement->markAsCompleted();
          }
        }
      });
}

void TSAchievementsManager::updateAchievementsWithBlock(
    const std::function<void(TSAchievement&)>& block) {
  std::vector<TSServiceAchievement> reports;
  for (const auto& achievement : achievements_) {
    // Skipping completed ones keeps their progress from being reset to 0 by a later event, and
    // their changed flag from being reported again.
    if (achievement->isCompleted()) continue;
    block(*achievement);
    // Read straight after the block, because the flag describes only the latest event.
    if (achievement->progressChanged()) reports.push_back(achievement->gkAchievement());
  }
  // Without a service, progress still advances locally.
  if (reports.empty() || !service_) return;
  service_->reportAchievements(reports, [](std::optional<TSServiceError>) {});
}

// Gives the avoid-orbs achievement a new chance; without it, one orb of the colour would spoil
// later games too.
void TSAchievementsManager::onGameStart() {
  updateAchievementsWithBlock([](TSAchievement& a) { a.onGameStart(); });
}

// Must follow the move's removals, as it zeroes their running count: removals of 20 and 15 in one
// move reach the goal of 35.
void TSAchievementsManager::onNextMove(uint32_t move, uint32_t score, uint32_t combo) {
  updateAchievementsWithBlock([&](TSAchievement& a) { a.onNextMove(move, score, combo); });
}

// Pass each level in turn: a jump from 9 to 11 would miss the goal of exactly 10.
void TSAchievementsManager::onNextLevel(uint32_t level) {
  updateAchievementsWithBlock([&](TSAchievement& a) { a.onNextLevel(level); });
}

// Totals are indexed by colour, and a colour beyond the end counts as 0.
void TSAchievementsManager::onTotalOrbsDestroyed(const std::vector<uint32_t>& totals,
                                                 uint32_t orbsNumOnBoard) {
  updateAchievementsWithBlock(
      [&](TSAchievement& a) { a.onTotalOrbsDestroyed(totals, orbsNumOnBoard); });
}

void TSAchievementsManager::onThisRoundOrbsDestroyed(const TSDestroyedOrbs& orbs) {
  updateAchievementsWithBlock([&](TSAchievement& a) { a.onThisRoundOrbsDestroyed(orbs); });
}

// Call after the last move's onNextMove, which decides whether the game ended within 8 moves.
void TSAchievementsManager::onGameOver(uint32_t score, uint32_t gamesPlayed) {
  updateAchievementsWithBlock([&](TSAchievement& a) { a.onGameOver(score, gamesPlayed); });
}
