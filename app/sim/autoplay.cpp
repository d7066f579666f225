// The bot's choice of move, its game loop and the summary of its games.
#include "app/sim/autoplay.h"

#include <chrono>
#include <cmath>
#include <iostream>
#include <vector>

#include "app/sim/invariants.h"
#include "app/sim/simulator.h"
#include "engine/random_source.h"
#include "model/board.h"
#include "model/geometry.h"
#include "model/levels.h"
#include "model/orb.h"
#include "presentation/hud_node.h"
#include "presentation/tutorial_node.h"

namespace {

// A turn that has not come back to rest after this long is stuck.
constexpr double kStuckSeconds = 120;
// Without a matching shift, one time in this many the bot forces a figure instead.
constexpr uint32_t kForceSpawnOdds = 3;

uint32_t matchedOrbsNow(TSGameBoard& board) {
  uint32_t count = 0;
  for (const auto& match : board.currentMatches()) count += static_cast<uint32_t>(match.size());
  return count;
}

bool readyForMove(const TSGameScene& scene) {
  return scene.state() == TSGameStateMatching && !scene.boardLocked() && !scene.orbsMovingBack() &&
         !scene.gamePaused() && !scene.selectedRow();
}

bool tutorialWaiting(const TSGameScene& scene) {
  const auto& tutorial = scene.tutorial();
  return scene.gamePaused() && tutorial && !tutorial->isHidden() && !tutorial->hasActions();
}

// Where a tap is claimed but takes hold of no row: above the stack, below the pause area.
TSPoint tapPoint(TSGameScene& scene) {
  const uint32_t row = scene.board()->maxCurrentRow() + 1;
  const TSPoint above = positionOfSlot(SlotPositionMake(2, row));
  if (above.y < scene.hud()->minHeightForSwitchHud()) return above;
  return positionOfSlot(SlotPositionMake(2, 0));
}

struct GameTotals {
  uint32_t games = 0;
  uint64_t turns = 0;
  uint64_t scoreSum = 0;
  uint32_t bestScore = 0;
  uint32_t highestLevel = 0;
};

}  // namespace

std::optional<TSBotMove> TSBestRowShift(TSGameScene& scene) {
  TSGameBoard& board = *scene.board();
  const auto columns = static_cast<uint32_t>(columnsNumber());
  std::optional<TSBotMove> best;
  for (uint32_t row = 0; row <= board.maxCurrentRow() && row < board.rowsNumber(); ++row) {
    const auto orbs = board.getRowNum(row);
    if (orbs.empty()) continue;
    std::vector<SlotPosition> original;
    for (const auto& orb : orbs) original.push_back(orb->slotPosition());
    for (uint32_t shift = 1; shift < columns; ++shift) {
      for (size_t i = 0; i < orbs.size(); ++i) {
        orbs[i]->setSlotPosition({(original[i].x + shift) % columns, original[i].y});
      }
      const uint32_t matched = matchedOrbsNow(board);
      const int32_t drag = shift <= columns / 2
                               ? static_cast<int32_t>(shift)
                               : static_cast<int32_t>(shift) - static_cast<int32_t>(columns);
      if (!best || matched > best->matchedOrbs) best = TSBotMove{row, drag, matched};
    }
    for (size_t i = 0; i < orbs.size(); ++i) orbs[i]->setSlotPosition(original[i]);
  }
  return best;
}

int TSRunAutoplay(TSSimulator& simulator, uint32_t games) {
  const auto wallStart = std::chrono::steady_clock::now();
  TSHeadlessDriver& driver = simulator.driver();
  TSSeededRandomSource botRandom(simulator.options().seed, 7);
  TSInvariantChecker checker(simulator);
  simulator.setAfterFrame([&] { checker.afterFrame(); });

  GameTotals totals;
  simulator.startGame();
  checker.startGame();
  double lastRest = driver.sceneTime();
  while (totals.games < games) {
    TSGameScene& scene = *driver.scene();
    if (checker.violation()) break;
    if (scene.state() == TSGameStateGameOver) {
      ++totals.games;
      totals.turns += scene.turn();
      totals.scoreSum += scene.score();
      totals.bestScore = std::max(totals.bestScore, scene.score());
      totals.highestLevel = std::max(totals.highestLevel, scene.levelsManager()->levelNumber());
      simulator.printEnd(totals.games);
      if (totals.games < games) {
        simulator.startGame();
        checker.startGame();
        lastRest = driver.sceneTime();
      }
      continue;
    }
    if (tutorialWaiting(scene)) {
      simulator.tap({scene.size().width / 2, scene.size().height / 2});
      continue;
    }
    if (readyForMove(scene)) {
      lastRest = driver.sceneTime();
      auto move = TSBestRowShift(scene);
      const bool noMatch = !move || move->matchedOrbs == 0;
      if (noMatch && botRandom.next() % kForceSpawnOdds == 0) {
        const TSPoint at = tapPoint(scene);
        simulator.tap(at);
        driver.run(0.1);
        simulator.tap(at);
      } else if (move) {
        if (noMatch) {
          const auto columns = static_cast<uint32_t>(columnsNumber());
          move->columns = static_cast<int32_t>(1 + botRandom.next() % (columns - 1));
        }
        simulator.dragRow(move->row, move->columns);
      } else {
        simulator.tap(tapPoint(scene));
        driver.run(0.1);
        simulator.tap(tapPoint(scene));
      }
      continue;
    }
    if (driver.sceneTime() - lastRest > kStuckSeconds) {
      checker.fail("the scene has been in " + TSSimStateName(scene.state()) + " for " +
                   std::to_string(static_cast<int>(kStuckSeconds)) + " s");
      break;
    }
    driver.step();
  }
  simulator.setAfterFrame(nullptr);

  if (auto violation = checker.violation()) {
    simulator.print(simulator.line("violation")
                        .add("seed", simulator.options().seed)
                        .add("message", *violation));
    std::fflush(stdout);
    std::cerr << "tessilo-sim: invariant broken (seed " << simulator.options().seed
              << "): " << *violation << "\n";
    return TSSimExitInvariantBroken;
  }
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  simulator.print(simulator.line("summary")
                      .add("games", totals.games)
                      .add("turns", totals.turns)
                      .add("frames", driver.frame())
                      .add("sceneSeconds", driver.sceneTime())
                      .add("wallSeconds", std::round(wall * 1000) / 1000)
                      .add("meanScore", static_cast<double>(totals.scoreSum) / totals.games)
                      .add("bestScore", totals.bestScore)
                      .add("highestLevel", totals.highestLevel));
  return TSSimExitOk;
}
