// Moves and their consequences through the real scene: dragging and releasing rows, taps, the
// pause tap, the timed removal and bomb sequences, scoring and the level-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/board.h"
#include "model/orb.h"
#include "model/orb_types.h"
#include "model/slot_geometry.h"
#include "presentation/hud_node.h"
#include "scene_fixture.h"
#include "services/stats_manager.h"

namespace {

// Plays moves through the scene with a finger driven by the test and checks what follows against
// the log of state changes, removals and bombs. A test stores a board as tokens, starts the scene
// and usually waits for the first rest in Matching before it touches anything; boards stored with
// a match ready run on into Removing or Bombing by themselves. In a token the last two numbers are
// the column and the row. Logged times are seconds since the scene started, and most are compared
// to within a frame, because a timer can only end on a frame.
constexpr double kFrame = 1.0 / 60;

// Row 0 that makes one red match when shifted one column right (the last red wraps to 0).
const char* kOneShiftFromAMatch =
    "(N:R:?:0:0);(N:R:?:1:0);(N:G:?:2:0);(N:Y:?:3:0);(N:Z:?:4:0);(N:R:?:5:0)";
// Two rows without a match, whatever row 0 is shifted by.
const char* kQuietRows =
    "(N:R:?:0:0);(N:G:?:1:0);(N:Y:?:2:0);(N:Z:?:3:0);(N:O:?:4:0);(N:G:?:5:0);"
    "(N:Y:?:0:1);(N:Z:?:1:1);(N:O:?:2:1);(N:R:?:3:1);(N:R:?:4:1);(N:Z:?:5:1)";

// Time between two things that the scene times to within one frame.
void expectAbout(double measured, double expected, const char* what) {
  // The extra millionth absorbs rounding, so a difference of exactly one frame still passes.
  EXPECT_NEAR(measured, expected, kFrame + 1e-6) << what;
}

// Pitches keep the order of playing, one for each time the file was played, so the size of the
// result also serves as a play count.
std::vector<float> pitchesOf(const TSRecordingAudioEngine& audio, const std::string& file) {
  std::vector<float> pitches;
  for (const auto& effect : audio.played()) {
    if (effect.file == file) pitches.push_back(effect.pitch);
  }
  return pitches;
}

}  // namespace

TEST_F(SceneTest, WholeTurnFromReleaseToRest) {
  storeBoard(kOneShiftFromAMatch);
  TSGameScene& game = startScene();
  runUntilState(TSGameStateMatching, 2);
  const uint32_t turnsBooked = context.stats->numberOfTurns();

  dragRow(0, 1);
  const double release = elapsed();
  EXPECT_TRUE(game.orbsMovingBack());
  EXPECT_TRUE(game.boardLocked());
  EXPECT_FLOAT_EQ(game.physicsWorld().speed(), 0.0f);

  runUntilState(TSGameStateRemoving, 1);
  const double removing = log->entryTime(TSGameStateRemoving);
  // A timer set between frames starts counting at the next frame, and 0.2 in single precision
  // is a hair over 12 frames: up to two frames later than the release.
  EXPECT_GE(removing - release, 0.2);
  EXPECT_LE(removing - release, 0.2 + 2 * kFrame + 1e-6) << "the row slides for 0.2 s";
  EXPECT_EQ(game.turn(), 2u);
  EXPECT_FALSE(game.orbsMovingBack());

  runUntilState(TSGameStateFalling, 1);
  ASSERT_EQ(log->removals.size(), 1u);
  EXPECT_EQ(log->removals[0].tokens,
            (std::vector<std::string>{"(N:R:?:0:0)", "(N:R:?:1:0)", "(N:R:?:2:0)"}));
  EXPECT_EQ(log->removals[0].values, (std::vector<uint32_t>{110, 120, 130}));
  expectAbout(log->removals[0].time - removing, 0.15, "the match leaves after its shrink");
  expectAbout(log->entryTime(TSGameStateFalling) - removing, 0.15, "falling follows at once");
  EXPECT_EQ(game.score(), 360u);

  runUntilState(TSGameStateSpawning, 2);
  const double spawning = log->entryTime(TSGameStateSpawning);
  driver->runUntil([&] { return !log->spawns.empty(); }, 1);
  expectAbout(log->spawns[0].time - spawning, 0.4, "the first figure drops 0.4 s later");

  runUntilState(TSGameStateMatching, 10);
  // The log took this snapshot while the state was changing, before the scene cleared its count,
  // so it still holds 1 when the scene itself already reports 0.
  const auto& rest = log->states.back();
  EXPECT_EQ(rest.combos, 1u) << "the move is booked with its one match";
  EXPECT_EQ(game.combos(), 0u);
  EXPECT_EQ(context.stats->numberOfTurns(), turnsBooked + 1);
  EXPECT_EQ(context.stats->maxComboSize(), 1u);
}

TEST_F(SceneTest, ReleasedRowSnapsToTheColumnsItIsOver) {
  storeBoard(kQuietRows);
  TSGameScene& game = startScene();
  runUntilState(TSGameStateMatching, 2);
  // The orbs are held from before the drag, so the same ones can be followed wherever the move
  // puts them; the front one starts in column 0.
  const auto row = game.board()->getRowNum(0);
  dragRow(0, 1.5);  // 79.5 points: column 0's centre 27.5 moves to 107, inside column 2
  // A quarter of a second covers the 0.2 s slide and the two frames by which its timer may run
  // late, 0.233 s together.
  driver->run(0.25);
  EXPECT_EQ(game.turn(), 2u);
  // The board has no match after the shift, yet Removing is still entered, because the row changed
  // columns and that makes it a turn. The log answers -1 for a state it has not seen.
  ASSERT_NE(log->entryTime(TSGameStateRemoving), -1);
  for (const auto& orb : row) {
    EXPECT_FLOAT_EQ(orb->position().x, snappedPosition(context.deviceClass, orb->position()).x)
        << orb->description();
  }
  // Column 2's centre is 27.5 + 2 × 53 = 133.5.
  EXPECT_FLOAT_EQ(row.front()->position().x, 133.5f);
}

TEST_F(SceneTest, RowDraggedAFullTurnCountsAsATap) {
  storeBoard(kQuietRows);
  TSGameScene& game = startScene();
  runUntilState(TSGameStateMatching, 2);
  const uint32_t turnsBooked = context.stats->numberOfTurns();
  // Six columns of 53 points are the full wrap width of 318, so each orb returns to the column it
  // left and the release has no move to make. The turn number stays at 1, although the booked
  // statistic still goes up by one.
  dragRow(0, 6);
  EXPECT_NE(game.lastTapTime(), 0.0) << "the release was a tap";
  driver->run(0.3);
  EXPECT_EQ(game.turn(), 1u);
  EXPECT_EQ(log->entryTime(TSGameStateRemoving), -1);
  EXPECT_EQ(game.state(), TSGameStateMatching);
  EXPECT_EQ(context.stats->numberOfTurns(), turnsBooked + 1)
      << "the end of the move is booked again";
  EXPECT_FALSE(game.boardLocked());
}

TEST_F(SceneTest, RowWrapsByTheColumnsWidthPastTheBoardEdges) {
  storeBoard(kQuietRows);
  TSGameScene& game = startScene();
  runUntilState(TSGameStateMatching, 2);
  const auto row = game.board()->getRowNum(0);
  // A wrap adds or takes off 318, the width of the six columns, and not the 320 points of the
  // board. The finger holds the orb at its centre, so the orb's x is the finger's x until the
  // first wrap.
  const TSPoint first = row.front()->position();  // column 0, x 27.5
  driver->touchDown(first);
  driver->touchMove({first.x - 37.5f, first.y});  // x -10 wraps to 308
  EXPECT_FLOAT_EQ(row.front()->position().x, 308.0f);
  driver->touchMove({first.x - 37.5f + 13, first.y});  // back by 13: 321 wraps to 3
  EXPECT_FLOAT_EQ(row.front()->position().x, 3.0f);
  driver->touchUp();
}

TEST_F(SceneTest, RowJumpsOfSeveralBoardWidthsStillWrapIntoTheRow) {
  constexpr float kWidth = 318;  // six columns of 53 points
  // The expected x is the start plus the jump, brought back by whole widths. For 2000, 2000 − 6 ×
  // 318 = 92 and 27.5 + 92 = 119.5; for −2000, 27.5 − 92 = −64.5, and one width more gives 253.5.
  struct Jump {
    float dx;
    float firstX;  // where column 0's orb (x 27.5) ends
  } jumps[] = {
      {3 * kWidth + 10, 37.5f},
      {-3 * kWidth - 10, 17.5f},
      {5 * kWidth + 300, 9.5f},
      {-7 * kWidth - 40, 305.5f},
      {2000, 119.5f},
      {-2000, 253.5f},
      {1e9f, 55.5f},  // 1e9 is 28 past a whole number of widths
      {-1e9f, 317.5f},
  };
  for (const Jump& jump : jumps) {
    SCOPED_TRACE(jump.dx);
    // The framework has already called SetUp once; calling it again gives each jump a new store
    // and driver, so no board or score carries over. TearDown then runs once more after the last
    // pass, on a driver that is already gone, which does nothing.
    SetUp();
    storeBoard(kQuietRows);
    TSGameScene& game = startScene();
    runUntilState(TSGameStateMatching, 2);
    const auto row = game.board()->getRowNum(0);
    const TSPoint first = row.front()->position();
    driver->touchDown(first);
    // Floats near 1e9 lie 64 apart, so adding the start of 27.5 leaves 1e9 as it is. The drag must
    // therefore bring a huge distance back by whole widths in one go and still land on the right
    // point.
    driver->touchMove({first.x + jump.dx, first.y});
    EXPECT_NEAR(row.front()->position().x, jump.firstX, 0.01f);
    std::set<uint32_t> columns;
    for (const auto& orb : row) {
      EXPECT_GE(orb->position().x, 0.0f);
      EXPECT_LE(orb->position().x, 320.0f);
      // A set drops repeats, so it is as large as the row only if no two orbs fall in the same
      // column.
      columns.insert(slotOfPosition(context.deviceClass, orb->position()).x);
    }
    EXPECT_EQ(columns.size(), row.size()) << "two orbs of the row share a column";
    driver->touchUp();
    driver->run(0.5);
    // Whatever the move matched, no two orbs share a slot once the board has settled.
    std::set<std::pair<uint32_t, uint32_t>> slots;
    for (const auto& orb : game.board()->orbs()) {
      slots.insert({orb->slotPosition().x, orb->slotPosition().y});
    }
    EXPECT_EQ(slots.size(), game.board()->orbs().size());
    TearDown();
  }
}

TEST_F(SceneTest, RowFlashesWhenDraggedBackToWhereItStarted) {
  storeBoard(kQuietRows);
  TSGameScene& game = startScene();
  runUntilState(TSGameStateMatching, 2);
  const auto row = game.board()->getRowNum(0);
  const auto flashing = [&] { return row.front()->highlightSprite()->hasActions(); };
  const TSPoint start = row.front()->position();
  driver->touchDown(start);
  driver->touchMove({start.x + 53, start.y});
  EXPECT_FALSE(flashing()) << "one column away";
  // Ten points off the start is x 37.5, still inside column 0, so the return is judged by column
  // and not by exact position. The drag has to leave the column first, because the flash marks
  // coming back.
  driver->touchMove({start.x + 10, start.y});
  EXPECT_TRUE(flashing()) << "back in its first column";
  driver->touchUp();
}

TEST_F(SceneTest, TwoTapsWithinTheWindowForceAFigure) {
  struct Case {
    double gap;
    bool forces;
  };
  for (const Case c : {Case{0.3, true}, Case{0.5, false}}) {
    storeBoard(kQuietRows);
    TSGameScene& game = startScene();
    runUntilState(TSGameStateMatching, 2);
    // This point is above the two stored rows, so the taps take hold of no row, and it is below
    // the area where a tap pauses.
    const TSPoint empty{160, 400};
    tap(empty);
    driver->run(c.gap - kFrame);  // the tap itself took a frame
    tap(empty);
    EXPECT_EQ(game.state() == TSGameStateSpawning, c.forces) << "gap " << c.gap;
    // A tap that comes too late is not thrown away: it becomes the first of a new pair. The third
    // tap follows it by 0.3 s, inside the 0.4 s window, and so forces the figure.
    if (!c.forces) {
      driver->run(0.3 - kFrame);
      tap(empty);
      EXPECT_EQ(game.state(), TSGameStateSpawning) << "the second tap began a new pair";
    }
    driver->dropScene();
  }
}

TEST_F(SceneTest, DoubleTapWindowIncludesItsEnd) {
  for (const double late : {0.0, 1e-6}) {
    storeBoard(kQuietRows);
    TSGameScene& game = startScene();
    runUntilState(TSGameStateMatching, 2);
    game.setLastTapTime(100);
    // As a double, 0.4f is slightly more than 0.4. Writing the end of the window with that same
    // value puts the tap exactly on it, and a millionth more puts the tap outside.
    driver->clock().setTimeIntervalSinceReferenceDate(100 + static_cast<double>(0.4f) + late);
    // Pressed and released without a frame between them; the tap helper takes a frame, and the
    // time just set has to hold for the release.
    driver->touchDown({160, 400});
    driver->touchUp();
    EXPECT_EQ(game.state() == TSGameStateSpawning, late == 0) << "late by " << late;
    driver->dropScene();
  }
}

TEST_F(SceneTest, TapDuringTheSlideBackStillCounts) {
  storeBoard(kQuietRows);
  TSGameScene& game = startScene();
  runUntilState(TSGameStateMatching, 2);
  const TSPoint onRow = positionOfSlot(context.deviceClass, SlotPositionMake(2, 0));
  tap(onRow);  // takes hold of row 0 and lets go where it was: a tap, then a slide back
  ASSERT_TRUE(game.orbsMovingBack());
  // After 0.05 s the 0.2 s slide is still running, and the second tap is well within the
  // double-tap window of the first.
  driver->run(0.05);
  driver->touchDown(onRow);
  EXPECT_FALSE(game.selectedRow()) << "no drag starts while the row slides back";
  driver->step();
  driver->touchUp();
  EXPECT_EQ(game.state(), TSGameStateSpawning);
  driver->run(0.3);
  // The slide ends after the state has already moved on to Spawning. It must still clear its flag,
  // and it must not count a turn of its own on top of the forced one.
  EXPECT_FALSE(game.orbsMovingBack());
  EXPECT_EQ(game.turn(), 2u) << "only the forced spawn counted a turn";
}

TEST_F(SceneTest, TopAreaTapPausesUnlessItLandsOnAnOrbOfTheStack) {
  std::string column;
  // Ten orbs of alternating colour stand in column 0, so the stack reaches row 9 without a match
  // on the way.
  for (int row = 0; row <= 9; ++row) {
    column += (row ? ";" : "") + std::string("(N:") + (row % 2 ? "G" : "R") +
              ":?:0:" + std::to_string(row) + ")";
  }
  storeBoard(column);
  TSGameScene& game = startScene();
  runUntilState(TSGameStateMatching, 3);
  // The test means something only if row 9 lies in the area where a tap pauses, so that is checked
  // first.
  ASSERT_GT(positionOfSlot(context.deviceClass, SlotPositionMake(0, 9)).y,
            game.hud()->minHeightForSwitchHud());

  driver->touchDown(positionOfSlot(context.deviceClass, SlotPositionMake(0, 9)));
  EXPECT_FALSE(game.gamePaused()) << "an orb of the stack under the finger";
  EXPECT_TRUE(game.selectedRow());
  driver->touchUp();
  driver->run(0.3);

  // The height is the same as before but column 4 is empty there, so the only difference from the
  // touch above is the missing orb.
  tap(positionOfSlot(context.deviceClass, SlotPositionMake(4, 9)));
  EXPECT_TRUE(game.gamePaused());
  EXPECT_EQ(screen().shownView(), TSInGameViewPause);
  EXPECT_EQ(pitchesOf(*audio, "SFX/Button.caf").size(), 1u);

  screen().hideMenu();
  game.resumeGame();
  // Resuming starts a wait of 0.8 s. The two runs stop on either side of its end, at 0.75 s and
  // 0.85 s.
  driver->run(0.75);
  EXPECT_TRUE(game.gamePaused()) << "play waits for the menu to close (0.8 s)";
  driver->run(0.1);
  EXPECT_FALSE(game.gamePaused());
}

TEST_F(SceneTest, NoTouchIsClaimedAfterTheGameEnds) {
  storeBoard(kQuietRows);
  TSGameScene& game = startScene();
  runUntilState(TSGameStateMatching, 2);
  game.changeStateTo(TSGameStateGameOver);
  // One touch is low on the board and the other near the top, so neither the row drag nor the
  // pause tap may claim a finger once the game is over.
  EXPECT_FALSE(game.touchBegan(TSTouch(99, {160, 100}, 0)));
  EXPECT_FALSE(game.touchBegan(TSTouch(100, {160, 560}, 0)));
}

TEST_F(SceneTest, TwoMatchesScoreAsChainsAndShareTheComboPitch) {
  storeBoard("(N:R:?:0:0);(N:R:?:1:0);(N:R:?:2:0);(N:G:?:3:0);(N:G:?:4:0);(N:G:?:5:0)");
  TSGameScene& game = startScene();
  runUntilState(TSGameStateRemoving, 3);
  const double removing = log->entryTime(TSGameStateRemoving);
  runUntilState(TSGameStateFalling, 2);
  ASSERT_EQ(log->removals.size(), 2u);
  // An orb scores 100 times the number of its match in the move, plus 10 for each place in the
  // match. The first gives 110 + 120 + 130 = 360, the second 210 + 220 + 230 = 660, and the game's
  // score is their sum, 1020.
  EXPECT_EQ(log->removals[0].values, (std::vector<uint32_t>{110, 120, 130}));
  EXPECT_EQ(log->removals[0].sum, 360u);
  EXPECT_EQ(log->removals[1].values, (std::vector<uint32_t>{210, 220, 230}));
  EXPECT_EQ(log->removals[1].sum, 660u);
  expectAbout(log->removals[0].time - removing, 0.15, "first removal");
  expectAbout(log->removals[1].time - removing, 0.40, "second removal");
  // Falling waits for the sum of the removal delays, 0.15 + 0.40 = 0.55, and not just for the last
  // of them.
  expectAbout(log->entryTime(TSGameStateFalling) - removing, 0.55, "falling");
  EXPECT_EQ(pitchesOf(*audio, "SFX/OrbsDestroyed.caf"), (std::vector<float>{1.7f, 1.7f}));
  EXPECT_EQ(game.score(), 1020u);
  EXPECT_EQ(game.combos(), 2u);
}

TEST_F(SceneTest, ThreeMatchesLeaveInTurnAndFallingWaitsForTheSum) {
  storeBoard(
      "(N:R:?:0:0);(N:R:?:1:0);(N:R:?:2:0);(N:G:?:3:0);(N:G:?:4:0);(N:G:?:5:0);"
      "(N:Y:?:0:1);(N:Y:?:1:1);(N:Y:?:2:1)");
  startScene();
  runUntilState(TSGameStateRemoving, 3);
  const double removing = log->entryTime(TSGameStateRemoving);
  runUntilState(TSGameStateFalling, 3);
  ASSERT_EQ(log->removals.size(), 3u);
  // Each match leaves 0.25 s after the one before it. Since the wait for falling adds these times
  // up, it grows faster than the list: with three matches there is a gap of 0.55 s after the last
  // removal.
  const double expected[] = {0.15, 0.40, 0.65};
  for (size_t i = 0; i < 3; ++i) {
    expectAbout(log->removals[i].time - removing, expected[i], "removal");
  }
  expectAbout(log->entryTime(TSGameStateFalling) - removing, 1.2, "0.15 + 0.40 + 0.65");
}

TEST_F(SceneTest, TwoBombsGoOffAQuarterSecondApartAndHandBackToRemoving) {
  storeBoard("(-:R:?:0:0);(N:R:?:1:0);(N:R:?:2:0);(|:G:?:3:0);(N:G:?:4:0);(N:G:?:5:0)");
  TSGameScene& game = startScene();
  runUntilState(TSGameStateBombing, 3);
  const double bombing = log->entryTime(TSGameStateBombing);
  runUntilState(TSGameStateRemoving, 2);
  // The time is read directly on reaching Removing. The log's entryTime looks for the earliest
  // entry it can return, and that could be one from before the bombs.
  expectAbout(elapsed() - bombing, 0.65, "0.25 × (2 − 1) + 0.4");
  ASSERT_EQ(log->bombs.size(), 2u);
  expectAbout(log->bombs[1].time - log->bombs[0].time, 0.25, "bomb stagger");
  // The row bomb takes the whole row and its match again (repeats count). Its blast already
  // claimed the column bomb's match, the bomb included, so the column bomb takes nothing.
  EXPECT_EQ(log->bombs[0].tokens.size(), 8u);
  EXPECT_TRUE(log->bombs[1].tokens.empty());
  EXPECT_EQ(game.score(), 1160u) << "110 + 120 + ... + 180";
  // The second bomb took and scored nothing, but the move still counts two combos.
  EXPECT_EQ(game.combos(), 2u);
  runUntilState(TSGameStateFalling, 1);
  EXPECT_TRUE(game.board()->orbs().empty());
}

TEST_F(SceneTest, SecondBombOfAMoveScoresFromATwoHundredBase) {
  // Each column bomb takes its match and the orb above it: four plain-scored orbs apiece.
  storeBoard(
      "(|:R:?:0:0);(N:R:?:1:0);(N:R:?:2:0);(|:G:?:3:0);(N:G:?:4:0);(N:G:?:5:0);"
      "(N:B:?:0:1);(N:B:?:3:1)");
  // The bombs stand in columns 0 and 3, so neither blast reaches the other's match, and both have
  // orbs left to take. The first scores 500 and the second 900.
  TSGameScene& game = startScene();
  runUntilState(TSGameStateBombing, 3);
  runUntilState(TSGameStateRemoving, 2);
  ASSERT_EQ(log->bombs.size(), 2u);
  EXPECT_EQ(log->bombs[0].tokens.size(), 4u);
  EXPECT_EQ(log->bombs[1].tokens.size(), 4u);
  EXPECT_EQ(game.score(), 1400u) << "110 + 120 + 130 + 140, then 210 + 220 + 230 + 240";
  EXPECT_EQ(game.combos(), 2u);
}

TEST_F(SceneTest, LevelUpWhenTheLevelsOrbsAreDestroyed) {
  // The board is restored at level 1 with 38 orbs already destroyed, and the five reds leave as
  // one match. That makes 43 against the 40 the level needs, and the count for level 2 starts from
  // 0.
  storeBoard("(N:R:?:0:0);(N:R:?:1:0);(N:R:?:2:0);(N:R:?:3:0);(N:R:?:4:0);(N:G:?:5:0)", 0, 1, 38,
             1);
  TSGameScene& game = startScene();
  runUntilState(TSGameStateFalling, 3);
  ASSERT_EQ(log->removals.size(), 1u);
  EXPECT_EQ(log->levels, (std::vector<uint32_t>{2}));
  EXPECT_EQ(game.levelsManager()->levelNumber(), 2u);
  EXPECT_EQ(game.orbsDestroyed(), 0u) << "the 3 orbs past 40 are not carried over";
  EXPECT_EQ(pitchesOf(*audio, "SFX/LevelUp.caf").size(), 1u);
}

TEST_F(SceneTest, PausingDuringARemovalLetsItsTimersRun) {
  storeBoard("(N:R:?:0:0);(N:R:?:1:0);(N:R:?:2:0);(N:G:?:3:0)");
  TSGameScene& game = startScene();
  runUntilState(TSGameStateRemoving, 3);
  // The pause falls inside the 0.15 s before the match leaves. Timers already set run on, so the
  // match is still scored and the state moves to Falling; the steps after that need the machine
  // itself, which stands still.
  game.pauseGame();
  driver->run(1.0);
  EXPECT_EQ(game.score(), 360u);
  EXPECT_EQ(game.state(), TSGameStateFalling) << "the last timer still moved the state on";
  driver->run(2.0);
  EXPECT_EQ(game.state(), TSGameStateFalling) << "but the paused machine goes no further";
}

TEST_F(SceneTest, ContactsReachTheOrbsTheyInvolve) {
  storeBoard("(N:R:?:0:0);(N:G:?:1:0)");
  TSGameScene& game = startScene();
  runUntilState(TSGameStateMatching, 2);
  // Orbs landing on the starting board may have made the same sound, so the record is emptied
  // before each contact.
  audio->clear();
  const auto& orbs = game.board()->orbs();
  game.didBeginContact({orbs[0]->physicsBody(), orbs[1]->physicsBody(), 1e6f});
  EXPECT_EQ(pitchesOf(*audio, "SFX/OrbCollision.caf").size(), 2u) << "both orbs hear it";
  audio->clear();
  game.didBeginContact({game.board()->physicsBody(), orbs[0]->physicsBody(), 1e6f});
  EXPECT_EQ(pitchesOf(*audio, "SFX/OrbCollision.caf").size(), 1u) << "the orb alone";
}

// A full row let go with an orb on either side of every column edge, of the wrap width and of
// the board's edge, on both boards (the tablet's seven columns of 110 points are 770 wide on a
// 768-point board): after the slide no two orbs share a slot.
TEST_F(SceneTest, NoReleaseLeavesTwoOrbsInOneSlot) {
  for (const bool tablet : {false, true}) {
    const int columns = tablet ? 7 : 6;
    std::string tokens;
    for (int c = 0; c < columns; ++c) {
      tokens += std::string(c ? ";" : "") + "(N:" + TSLetterForOrbColor(c) +
                ":?:" + std::to_string(c) + ":0)";
    }
    const float edge = tablet ? 110 : 53;
    std::vector<float> boundaries;
    // The loop includes the last edge, which is the wrap width: 6 × 53 = 318 on the phone and 7 ×
    // 110 = 770 on the tablet. With the board's own edge added there are 8 points on the phone and
    // 9 on the tablet, each tried at four offsets with two orbs.
    for (int c = 0; c <= columns; ++c) boundaries.push_back(static_cast<float>(c) * edge);
    boundaries.push_back(tablet ? 768 : 320);
    for (const float boundary : boundaries) {
      for (const float offset : {-1.0f, -0.25f, 0.25f, 1.0f}) {
        // The last orb taken right to the point, and the first one taken left to it.
        for (const bool lastOrb : {true, false}) {
          SCOPED_TRACE(::testing::Message() << (tablet ? "tablet" : "phone") << " x "
                                            << boundary + offset << (lastOrb ? " last" : " first"));
          SetUp();
          // SetUp builds a phone, so the change to the tablet has to come after it and before the
          // scene starts.
          if (tablet) useTablet();
          storeBoard(tokens);
          TSGameScene& game = startScene();
          runUntilState(TSGameStateMatching, 2);
          const auto row = game.board()->getRowNum(0);
          ASSERT_EQ(row.size(), static_cast<size_t>(columns));
          const auto byX = [](const auto& a, const auto& b) {
            return a->position().x < b->position().x;
          };
          // The outer orbs are found by where they are drawn, so the test does not depend on the
          // order of the row.
          const auto ends = std::minmax_element(row.begin(), row.end(), byX);
          const TSPoint from = (lastOrb ? *ends.second : *ends.first)->position();
          float to = boundary + offset;
          // A target to the right of the first orb is moved one full width to the left, which
          // wraps to the same place. On the phone 106.25 becomes 106.25 − 318 = −211.75, so the
          // orb at 27.5 travels left and crosses the edge.
          if (!lastOrb && to > from.x) to -= edge * static_cast<float>(columns);
          driver->touchDown(from);
          driver->touchMove({to, from.y});
          driver->touchUp();
          driver->run(0.5);
          // Where each orb is drawn is the slot the board files it under, and no other's.
          std::set<std::pair<uint32_t, uint32_t>> slots;
          for (const auto& orb : game.board()->orbs()) {
            const SlotPosition drawnAt = slotOfPosition(context.deviceClass, orb->position());
            EXPECT_FLOAT_EQ(orb->position().x, positionOfSlot(context.deviceClass, drawnAt).x);
            EXPECT_EQ(drawnAt, orb->slotPosition()) << orb->description();
            slots.insert({drawnAt.x, drawnAt.y});
          }
          EXPECT_EQ(slots.size(), game.board()->orbs().size()) << "two orbs share a slot";
          TearDown();
        }
      }
    }
  }
}
