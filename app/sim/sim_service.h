// The simulator signed in to a real service: the network client with the headless screens, its
// answers taken from the main queue after every frame, and at the end a wait (bounded) for the
// reports to be acknowledged, then one "service" line with the player's rank and the alerts
// the service showed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/sim/options.h"
#include "online/online_service.h"
#include "services/game_context.h"

class TSNetworkGameService;
class TSHeadlessServiceUI;
class TSSimulator;

/// The service side of one simulator run.
class TSSimService {
 public:
  /// Makes the client and hands it to the run's managers (before they initialise).
  TSSimService(const TSSimOptions& options, TSGameContext context);
  ~TSSimService();
  /// Signs in and loads the daily board the options ask for; an error text when there is none.
  std::optional<std::string> loadDailyBoard();
  /// The daily board being played, if any.
  const std::optional<TSDailyBoardInfo>& dailyBoard() const { return daily_; }
  /// Runs the answers that arrived; after every frame.
  void pump();
  /// The seed of the account's next game, once there is an account (a first run waits,
  /// bounded, for the sign-in); nothing without one.
  std::optional<uint64_t> nextGameSeed();
  /// Waits for sign-in, friends, reports and challenges, then prints what the service says.
  void finish(TSSimulator& simulator);

 private:
  bool waitFor(const std::function<bool()>& done, double seconds);
  void reportDailyScore(TSSimulator& simulator);

  TSSimOptions options_;
  TSGameContext context_;
  std::shared_ptr<TSHeadlessServiceUI> ui_;
  std::shared_ptr<TSNetworkGameService> service_;
  std::optional<TSDailyBoardInfo> daily_;
  bool waitedForAccount_ = false;  // a first run's sign-in, waited for once
};
