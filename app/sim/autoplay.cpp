// The autoplay loop and the summary of its games.
#include "app/sim/autoplay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "app/sim/invariants.h"
#include "app/sim/simulator.h"
#include "model/levels.h"
#include "play/headless_bot.h"

namespace {

// A turn that has not come back to rest after this long is stuck.
constexpr double kStuckSeconds = 120;

struct GameTotals {
  uint32_t games = 0;
  uint64_t turns = 0;
  // Scores are 32 bits wide, so their sum over many games needs the wider type.
  uint64_t scoreSum = 0;
  uint32_t bestScore = 0;
  uint32_t highestLevel = 0;

  void add(const TSGameScene& scene) {
    ++games;
    turns += scene.turn();
    scoreSum += scene.score();
    bestScore = std::max(bestScore, scene.score());
    highestLevel = std::max(highestLevel, scene.levelsManager()->levelNumber());
  }
};

}  // namespace

int TSRunAutoplay(TSSimulator& simulator, uint32_t games) {
  const auto wallStart = std::chrono::steady_clock::now();
  TSHeadlessDriver& driver = simulator.driver();
  // The bot takes the simulator's own seed, so the seed printed with a violation also identifies
  // the bot's choices.
  TSHeadlessBot bot(driver, simulator.options().seed);
  TSInvariantChecker checker(simulator);
  // The hook refers to the local checker, so it is removed after the loop; the simulator outlives
  // this function and would otherwise call into a dead object.
  simulator.setAfterFrame([&] { checker.afterFrame(); });

  GameTotals totals;
  simulator.startGame();
  checker.startGame();
  double lastRest = driver.sceneTime();
  while (totals.games < games && !checker.violation()) {
    // Fetched anew on each pass, because startGame() can put another scene in its place.
    const TSGameScene& scene = *driver.scene();
    if (scene.state() == TSGameStateGameOver) {
      totals.add(scene);
      simulator.printEnd(totals.games);
      if (totals.games < games) {
        simulator.startGame();
        checker.startGame();
        // The stuck timer restarts with the game, so time from the last game is not charged to the
        // new one.
        lastRest = driver.sceneTime();
      }
      continue;
    }
    // A pause counts as rest. Updating this before the test below means only an unbroken stretch
    // of over 120 s of scene time is reported.
    if (TSHeadlessBot::readyForMove(scene) || scene.gamePaused()) lastRest = driver.sceneTime();
    if (driver.sceneTime() - lastRest > kStuckSeconds) {
      // Recorded as a violation, so a stuck scene ends in the same report and exit code as a
      // broken invariant.
      checker.fail("the scene has stayed in " + TSSimStateName(scene.state()) + " for " +
                   std::to_string(static_cast<int>(kStuckSeconds)) + " s");
      break;
    }
    bot.advance();
  }
  simulator.setAfterFrame(nullptr);

  if (const auto& violation = checker.violation()) {
    simulator.print(simulator.line("violation")
                        .add("seed", simulator.options().seed)
                        .add("message", *violation));
    // Pushes the violation line out before the message goes to the error stream, so the two appear
    // in order on a shared terminal.
    std::fflush(stdout);
    std::cerr << "tessilo-sim: invariant broken (seed " << simulator.options().seed
              << "): " << *violation << "\n";
    return TSSimExitInvariantBroken;
  }
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  // Times are rounded for printing: a scene time of 12.34567 becomes 12.3457, and a wall time
  // keeps three decimals.
  simulator.print(simulator.line("summary")
                      .add("games", totals.games)
                      .add("turns", totals.turns)
                      .add("frames", driver.frame())
                      .add("sceneSeconds", std::round(driver.sceneTime() * 10000) / 10000)
                      .add("wallSeconds", std::round(wall * 1000) / 1000)
                      .add("meanScore", static_cast<double>(totals.scoreSum) / totals.games)
                      .add("bestScore", totals.bestScore)
                      .add("highestLevel", totals.highestLevel));
  return TSSimExitOk;
}
