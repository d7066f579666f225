// The fixed list of achievements, the dispatch of game events to them and the reports to the
// online service.
#include "services/achievements_manager.h"

#include "online/achievement_catalogue.h"
#include "services/shared_instance.h"

namespace {

// The achievement that checks a goal of the catalogue.
std::shared_ptr<TSAchievement> achievementFor(const TSAchievementCatalogueEntry& e) {
  using Goal = TSAchievementGoal;
  const std::string name = e.identifier;
  // There is no default label, so a compiler that checks switches over enums can point out a goal
  // that has no case here. A value without a case leaves the switch and becomes a plain
  // TSAchievement.
  switch (e.goal) {
    case Goal::TotalOrbs:
      return TSTotalDestroyedOrbsAchievement::achievementWithName(name, e.number);
    case Goal::OrbsAtOnce:
      return TSOrbsDestroyedAtOnceAchievement::achievementWithName(name, e.number);
    case Goal::ScoreInOneGame:
      return TSScoreInOneGameAchievement::achievementWithName(name, e.number);
    case Goal::Combo:
      return TSComboAchievement::achievementWithName(name, e.number);
    case Goal::ReachLevel:
      return TSReachLevelAchievement::achievementWithName(name, e.number);
    case Goal::AvoidColor:
      return TSAvoidOrbsAchievement::achievementWithName(name, e.color, e.number);
    case Goal::LoseWithinMoves:
      return TSLooseInMovesAchievement::achievementWithName(name, e.number);
    case Goal::PlayGames:
      return TSPlayGamesAchievement::achievementWithName(name, e.number);
    case Goal::ColorOrbs:
      return TSDestroyedColorsAchievement::achievementWithName(name, e.color, e.number);
    // This goal takes no threshold, so the entry's number and color are ignored.
    case Goal::ClearBoard:
      return TSClearBoardAchievement::achievementWithName(name);
  }
  return TSAchievement::achievementWithName(name);
}

// The list in the catalogue's fixed order: events reach the achievements and reports are
// gathered in it.
std::vector<std::shared_ptr<TSAchievement>> makeAchievements() {
  std::vector<std::shared_ptr<TSAchievement>> list;
  for (const auto& entry : TSAchievementCatalogue()) list.push_back(achievementFor(entry));
  return list;
}

}  // namespace

// No factory is passed, so the instance is default-constructed. Its list stays empty, and events
// reach nothing, until initialize runs.
std::shared_ptr<TSAchievementsManager> TSAchievementsManager::sharedManager() {
  return TSSharedInstance<TSAchievementsManager>::get();
}

void TSAchievementsManager::resetSharedManager() {
  TSSharedInstance<TSAchievementsManager>::reset();
}

// Passing null turns off loading and reporting, while events still reach the achievements.
void TSAchievementsManager::setOnlineService(std::shared_ptr<TSOnlineService> service) {
  service_ = std::move(service);
}

// Replaces the whole list, so it belongs before loadProgressFromGameCenterIfAvailable: completions
// marked on the previous list's entries are not carried over here.
void TSAchievementsManager::initialize() {
  achievements_ = makeAchievements();
}

std::shared_ptr<TSAchievement> TSAchievementsManager::achievementOfId(
    const std::string& identifier) const {
  // A linear scan that compares names exactly. If two entries shared an identifier, the later one
  // could not be found this way.
  for (const auto& achievement : achievements_) {
    if (achievement->name() == identifier) return achievement;
  }
  return nullptr;
}

void TSAchievementsManager::loadProgressFromGameCenterIfAvailable(bool available) {
  if (!available || !service_) return;
  // The answer only marks achievements complete; a manager reset meanwhile gets nothing.
  std::weak_ptr<TSAchievementsManager> weakSelf = weak_from_this();
  // The lock succeeds only while a shared_ptr owns the manager; one built on the stack would
  // ignore each answer.
  service_->loadAchievements([weakSelf](const std::vector<TSServiceAchievement>& loaded,
                                        const std::optional<TSServiceError>& error) {
    auto self = weakSelf.lock();
    // An error discards the whole answer, including entries that came with it.
    if (!self || error) return;
    for (const auto& entry : loaded) {
      // Partial progress held by the service is not restored; an identifier that is not in the
      // list is skipped just below.
      if (!entry.isCompleted()) continue;
      if (auto achievement = self->achievementOfId(entry.identifier)) {
        achievement->markAsCompleted();
      }
    }
  });
}

void TSAchievementsManager::updateAchievementsWithBlock(
    const std::function<void(TSAchievement&)>& block) {
  std::vector<TSServiceAchievement> reports;
  for (const auto& achievement : achievements_) {
    // Checked before the block runs, so the event that completes an achievement can still be
    // reported, while later events pass it by. With three entries, one complete and one of the
    // others changed, the block runs twice and one report is sent.
    if (achievement->isCompleted()) continue;
    block(*achievement);
    if (achievement->progressChanged()) reports.push_back(achievement->gkAchievement());
  }
  // The reports are local to this call. Without a service they are dropped here, not queued for a
  // later one.
  if (reports.empty() || !service_) return;
  // The outcome is ignored, so a failed report is not retried from here.
  service_->reportAchievements(reports, [](const std::optional<TSServiceError>&) {});
}

void TSAchievementsManager::onGameStart() {
  updateAchievementsWithBlock([](TSAchievement& a) { a.onGameStart(); });
}

void TSAchievementsManager::onNextMove(uint32_t move, uint32_t score, uint32_t combo) {
  // Capturing by reference works because the block is called before this method returns; it must
  // not be stored.
  updateAchievementsWithBlock([&](TSAchievement& a) { a.onNextMove(move, score, combo); });
}

void TSAchievementsManager::onNextLevel(uint32_t level) {
  updateAchievementsWithBlock([&](TSAchievement& a) { a.onNextLevel(level); });
}

void TSAchievementsManager::onTotalOrbsDestroyed(const std::vector<uint32_t>& totals,
                                                 uint32_t orbsNumOnBoard) {
  updateAchievementsWithBlock(
      [&](TSAchievement& a) { a.onTotalOrbsDestroyed(totals, orbsNumOnBoard); });
}

void TSAchievementsManager::onThisRoundOrbsDestroyed(const TSDestroyedOrbs& orbs) {
  updateAchievementsWithBlock([&](TSAchievement& a) { a.onThisRoundOrbsDestroyed(orbs); });
}

void TSAchievementsManager::onGameOver(uint32_t score, uint32_t gamesPlayed) {
  updateAchievementsWithBlock([&](TSAchievement& a) { a.onGameOver(score, gamesPlayed); });
}
