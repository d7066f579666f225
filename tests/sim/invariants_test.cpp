// The bot's invariant checks run only on frames where their inputs change: a fault brought into a
// board at rest, where nothing else changes, is still reported on the next frame.
#include "app/sim/invariants.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "app/sim/simulator.h"
#include "model/board.h"
#include "model/helpers.h"
#include "model/slot_geometry.h"
#include "services/stats_manager.h"

namespace {

// A phone board of four rows with no two neighbours of one colour: nothing matches.
std::string quietBoard() {
  const char letters[] = {'G', 'Y', 'Z', 'O', 'R'};
  std::string tokens;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 6; ++column) {
      if (!tokens.empty()) tokens += ";";
      // One step across moves the letter by 1 and one step down by 2, neither a multiple of 5, so
      // neighbours differ. Row 0 reads G Y Z O R G and row 1 Z O R G Y Z.
      tokens += std::string("(N:") + letters[(column + 2 * row) % 5] +
                ":?:" + std::to_string(column) + ":" + std::to_string(row) + ")";
    }
  }
  return "100.3.20.1." + tokens;
}

// One way to break a resting board: bring changes the scene behind the checker's back, and
// reported is a part of the message expected for it.
struct Fault {
  const char* name;
  std::function<void(TSGameScene&)> bring;
  const char* reported;
};

TEST(SimInvariants, FaultsOnABoardAtRestAreReported) {
  const Fault faults[] = {
      {"statistics count an orb that stayed",
       [](TSGameScene& scene) { scene.gameContext().stats->destroyedOrbOfColor(0); },
       "statistics counted 1"},
      {"an orb that leaves is counted twice",
       [](TSGameScene& scene) {
         // The removal itself counts the orb once, so the extra call makes two counts for one orb
         // gone.
         scene.board()->removeOrbAt(SlotPositionMake(2, 3));
         scene.gameContext().stats->destroyedOrbOfColor(0);
       },
       "1 orbs left the board but the statistics counted 2"},
      {"a resting orb between two slots",
       [](TSGameScene& scene) {
         auto& orb = *scene.board()->orbs().front();
         // Moves the orb half a slot sideways and leaves its slot position alone, so the two no
         // longer agree.
         orb.setPosition({orb.position().x + slotEdge(scene.device()) / 2, orb.position().y});
       },
       "rests between slots"},
      {"a resting orb outside the columns",
       [](TSGameScene& scene) {
         auto& orb = *scene.board()->orbs().back();
         // The board fills columns 0 to 5, so 9 lies outside. The drawn position is not touched.
         orb.setSlotPosition(SlotPositionMake(9, orb.slotPosition().y));
       },
       "outside the columns"},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.name);
    TSSimOptions options;
    options.tutorial = false;
    options.savedGame = quietBoard();
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    {
      // The inner block ends the simulator's life before its output file is closed.
      auto simulator = std::make_shared<TSSimulator>(options, out);
      // setUp() returns something true on failure, hence the negated check.
      ASSERT_FALSE(simulator->setUp());
      TSInvariantChecker checker(*simulator);
      simulator->setAfterFrame([&] { checker.afterFrame(); });
      simulator->startGame();
      checker.startGame();
      TSHeadlessDriver& driver = simulator->driver();
      TSGameScene& scene = *driver.scene();
      ASSERT_TRUE(driver.runUntil(
          [&] { return scene.state() == TSGameStateMatching && scene.board()->orbsCalm(); }, 10));
      driver.run(0.5);  // frames at rest, nothing changing
      // With no violation so far, the one found below can only come from the fault.
      ASSERT_FALSE(checker.violation()) << *checker.violation();

      fault.bring(scene);
      // Exactly one frame, so a check that reports later than the next frame fails.
      driver.step();
      ASSERT_TRUE(checker.violation());
      EXPECT_NE(checker.violation()->find(fault.reported), std::string::npos)
          << *checker.violation();
      // The callback refers to checker, which is destroyed before the simulator, so it is taken
      // off first.
      simulator->setAfterFrame(nullptr);
    }
    std::fclose(out);
  }
}

}  // namespace
