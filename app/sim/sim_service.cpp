// The simulator's service: friends added by code once signed in, the end-of-run report.
#include "app/sim/sim_service.h"

#include <chrono>
#include <fstream>
#include <thread>

#include "app/sim/simulator.h"
#include "engine/main_queue.h"
#include "platform/gameservice/headless_service_ui.h"
#include "platform/gameservice/network_game_service.h"
#include "play/game_scene.h"
#include "services/achievements_manager.h"
#include "services/scores_manager.h"

namespace {
// Connects a simulator run to the online service and prints what came of it. The constructor
// creates the service over a headless user interface and attaches it to the achievements and,
// outside a daily game, to the scores. When the run is over, finish lets held reports go, adds
// friends, sends challenges and prints the closing lines. Waiting is done by waitFor, which runs
// the shared main queue until a condition holds or the time is up; in finish a timeout does not
// stop the steps that follow.
constexpr double kWaitSeconds = 20;
constexpr const char* kLeaderboard = "TS_HIGHSCORE";
}  // namespace

// The options must hold both a service URL and a data folder, since both are read here without a
// test.
TSSimService::TSSimService(const TSSimOptions& options, TSGameContext context)
    : options_(options),
      context_(std::move(context)),
      ui_(std::make_shared<TSHeadlessServiceUI>(context_.mainQueue)) {
  ui_->setSignInName(options.signInName);
  TSNetworkGameService::Timing timing;
  timing.retryDelay = 0.5;
  service_ = TSNetworkGameService::create(*options.serviceURL, *options.dataDir, ui_,
                                          context_.mainQueue, timing);
  // The recording of the run's game is what proves its score.
  if (options.recordPath) {
    // The game's recording is whole only once the run is over: the reports wait till then.
    service_->holdReports(true);
    std::string file = *options.recordPath;
    // The closure has its own copy of the path and opens the file anew at each call, so it returns
    // what is on disk at that moment. A file that cannot be opened gives none.
    service_->setRecordingSource([file](const TSLeaderboardScore&) -> std::optional<std::string> {
      std::ifstream in(file, std::ios::binary);
      if (!in) return std::nullopt;
      return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    });
  }
  context_.achievements->setOnlineService(service_);
  if (options.dailyDay) {
    // The daily game reports to the day's board alone, never to the classic one.
    std::weak_ptr<TSHeadlessServiceUI> ui = ui_;
    // This path returns before the scores manager gets the service or the interface, so the
    // handler presents the sign-in screen itself. It holds the interface weakly so as not to keep
    // it alive.
    service_->setAuthenticateHandler(
        [ui](const std::shared_ptr<TSSignInScreen>& screen, const std::optional<TSServiceError>&) {
          if (auto shown = ui.lock(); shown && screen) shown->presentSignInScreen(screen);
        });
    return;
  }
  context_.scores->setOnlineService(service_);
  context_.scores->setServiceUI(ui_);
}

// Needs options_.dailyDay to be set. Signing in and the board's answer are waited for separately,
// each for up to 20 seconds.
std::optional<std::string> TSSimService::loadDailyBoard() {
  if (!waitFor([&] { return service_->isAuthenticated(); }, kWaitSeconds))
    return "the service did not sign the player in";
  bool answered = false;
  std::optional<TSServiceError> failure;
  service_->loadDailyBoard(*options_.dailyDay,
                           [&](TSDailyBoardInfo board, std::optional<TSServiceError> error) {
                             answered = true;
                             failure = std::move(error);
                             // daily_ is filled only on success; finish takes its presence as the
                             // sign of a daily run.
                             if (!failure) daily_ = std::move(board);
                           });
  if (!waitFor([&] { return answered; }, kWaitSeconds)) return "the service gave no daily board";
  if (failure) return "no daily board: " + failure->message;
  return std::nullopt;
}

// Needs daily_ to be set, which finish checks. A game that has not reached game over reports
// nothing.
void TSSimService::reportDailyScore(TSSimulator& sim) {
  auto scene = sim.driver().scene();
  if (!scene || scene->state() != TSGameStateGameOver) return;
  TSLeaderboardScore score;
  score.leaderboardID = daily_->leaderboardID;
  score.value = scene->score();
  service_->reportScore(score, nullptr);
}

// The managers are reached through the context and may outlive this object, so they must let go of
// the service. In a daily run the scores never had it, and clearing them changes nothing.
TSSimService::~TSSimService() {
  context_.scores->setOnlineService(nullptr);
  context_.achievements->setOnlineService(nullptr);
}

void TSSimService::pump() {
  TSMainQueue::shared().runPending();
}

std::optional<uint64_t> TSSimService::nextGameSeed() {
  if (!waitedForAccount_) {
    waitFor([&] { return !service_->localPlayer().playerID.empty(); }, kWaitSeconds);
    // Set even when the wait timed out, so a service that does not answer costs the 20 seconds
    // once and not before each game.
    waitedForAccount_ = true;
  }
  return service_->nextGameSeed();
}

// The condition is tested before the clock, so one that already holds returns true without running
// the queue. The thread sleeps for 5 ms only when the queue had nothing to run, and the steady
// clock keeps the limit free of changes to the system time.
bool TSSimService::waitFor(const std::function<bool()>& done, double seconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    if (TSMainQueue::shared().runPending() == 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

void TSSimService::finish(TSSimulator& sim) {
  auto& service = *service_;
  bool signedIn = waitFor([&] { return service.isAuthenticated(); }, kWaitSeconds);
  // The daily score is handed over while reports are still held, so it leaves with the others once
  // the hold is lifted. By then main has closed the recording that goes with it.
  if (daily_) reportDailyScore(sim);
  service.holdReports(false);
  for (const auto& code : options_.friendCodes) {
    bool answered = false;
    service.addFriend(code, [&](std::optional<TSFriend> f, std::optional<TSServiceError> e) {
      answered = true;
      sim.print(sim.line("friend")
                    .add("code", code)
                    .add("added", f.has_value())
                    .add("alias", f ? f->alias : std::string())
                    .add("error", e ? e->message : std::string()));
    });
    // Codes are sent one at a time, each waiting for its answer or the time limit before the next.
    waitFor([&] { return answered; }, kWaitSeconds);
  }
  // Both conditions have to hold before the rank is asked for further down; otherwise it could be
  // read without this run's score.
  waitFor([&] { return service.outboxSize() == 0 && service.isIdle(); }, kWaitSeconds);

  if (options_.challengeFriends) {
    // The menu's challenge button: friends' scores, then the compose screen, sent.
    context_.scores->challengeForBestScore();
    // A challenge screen or an alert ends the wait, so an attempt that only raises an alert does
    // not use up the full time.
    waitFor([&] { return !ui_->challengeScreens().empty() || !ui_->alerts().empty(); },
            kWaitSeconds);
    waitFor([&] { return service.isIdle(); }, kWaitSeconds);
  }
  service.checkChallenges();
  waitFor([&] { return service.isIdle(); }, kWaitSeconds);
  // The poll's answer lands on the queue after the worker counts it done.
  waitFor([] { return TSMainQueue::shared().runPending() == 0; }, 1);

  for (const auto& alert : ui_->alerts())
    sim.print(sim.line("alert").add("title", alert.title).add("message", alert.message));
  bool ranked = false;
  TSLeaderboardScore mine;
  const std::string board = daily_ ? daily_->leaderboardID : kLeaderboard;
  // The error is not looked at: a failed request also ends the wait, and without an answer the
  // line below prints the default values of mine.
  service.loadRank(board, [&](TSLeaderboardScore s, const std::optional<TSServiceError>&) {
    mine = std::move(s);
    ranked = true;
  });
  waitFor([&] { return ranked; }, kWaitSeconds);
  sim.print(sim.line("service")
                .add("leaderboard", board)
                .add("signedIn", signedIn)
                .add("player", service.localPlayer().playerID)
                .add("friendCode", service.friendCode())
                .add("best", mine.value)
                .add("rank", mine.rank)
                .add("outbox", static_cast<uint32_t>(service.outboxSize()))
                .add("challengesSent", static_cast<uint32_t>(ui_->challengeScreens().size())));
}
