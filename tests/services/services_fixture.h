// Shared set-up of the services tests: a fresh settings store for each test, on which the tests
// make managers of their own, and a recording online service for the reports they send.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/main_queue.h"
#include "engine/settings_store.h"
#include "online/online_service.h"
#include "services/achievements_manager.h"
#include "services/scores_manager.h"
#include "services/social_manager.h"
#include "services/stats_manager.h"

/// Every test starts from an empty store.
class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { store = std::make_shared<TSMemorySettingsStore>(); }
  void TearDown() override { drainQueue(); }
  /// Runs the services' answer queue and the main queue until nothing is left on either.
  void drainQueue() {
    while (answers->runPending() + TSMainQueue::shared().runPending() > 0) {
    }
  }

  std::shared_ptr<TSMemorySettingsStore> store;
  /// The queue the services made here answer on.
  std::shared_ptr<TSMainQueue> answers = std::make_shared<TSMainQueue>();
};

/// An online service on which Ann ("p1") is signed in, which answers nothing and keeps nothing:
/// a test's service overrides what it serves.
class TSSignedInService : public TSOnlineService {
 public:
  void setAuthenticateHandler(AuthenticateHandler) override {}
  TSPlayer localPlayer() const override { return {"p1", "Ann"}; }
  bool isAuthenticated() const override { return true; }
  void reportScore(const TSLeaderboardScore&, Completion) override {}
  void loadFriendScores(const std::string&, ScoresCompletion) override {}
  void reportAchievements(const std::vector<TSServiceAchievement>&, Completion) override {}
  void loadAchievements(AchievementsCompletion) override {}
  std::shared_ptr<TSChallengeScreen> challengeComposeScreen(const TSLeaderboardScore&,
                                                            const std::vector<std::string>&,
                                                            const std::string&) override {
    return nullptr;
  }
  std::shared_ptr<TSLeaderboardScreen> leaderboardScreen(const std::string&) override {
    return nullptr;
  }
};

/// An online service that signs in at once and keeps every report it receives.
class RecordingOnlineService : public TSSignedInService {
 public:
  void setAuthenticateHandler(AuthenticateHandler handler) override { handler_ = handler; }
  TSPlayer localPlayer() const override { return {"me", "Me"}; }
  void reportScore(const TSLeaderboardScore& score, Completion) override {
    scores.push_back(score);
  }
  void reportAchievements(const std::vector<TSServiceAchievement>& achievements,
                          Completion) override {
    achievementReports.push_back(achievements);
  }

  AuthenticateHandler handler_;
  std::vector<TSLeaderboardScore> scores;
  std::vector<std::vector<TSServiceAchievement>> achievementReports;
};
