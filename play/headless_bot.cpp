// The headless bot's choice of move.
#include "play/headless_bot.h"

#include <vector>

#include "model/board.h"
#include "model/orb.h"
#include "model/slot_geometry.h"
#include "presentation/hud_node.h"
#include "presentation/tutorial_node.h"

namespace {

// Without a matching shift, one time in this many the bot forces a figure instead.
constexpr uint32_t kForceFigureOdds = 3;
// Seconds between the two taps of a forced figure; it has to stay below the scene's
// kDoubleTapWindow of 0.4.
constexpr double kDoubleTapGap = 0.1;

uint32_t matchedOrbsNow(TSGameBoard& board) {
  uint32_t count = 0;
  for (const auto& match : board.currentMatches()) count += static_cast<uint32_t>(match.size());
  return count;
}

bool tutorialWaiting(const TSGameScene& scene) {
  const auto& tutorial = scene.tutorial();
  return scene.gamePaused() && tutorial && !tutorial->isHidden() && !tutorial->hasActions();
}

// Where a tap is claimed but takes hold of no row: above the stack, below the pause area.
TSPoint tapPoint(TSGameScene& scene) {
  const TSPoint above =
      positionOfSlot(scene.device(), SlotPositionMake(2, scene.board()->maxCurrentRow() + 1));
  // A stack that reaches up to the HUD's limit leaves no room above it, so the tap goes to row 0.
  if (above.y < scene.hud()->minHeightForSwitchHud()) return above;
  return positionOfSlot(scene.device(), SlotPositionMake(2, 0));
}

}  // namespace

std::optional<TSBotMove> TSBestRowShift(TSGameScene& scene) {
  TSGameBoard& board = *scene.board();
  const auto columns = static_cast<uint32_t>(columnsNumber(scene.device()));
  std::optional<TSBotMove> best;
  for (uint32_t row = 0; row <= board.maxCurrentRow() && row < board.rowsNumber(); ++row) {
    const auto orbs = board.getRowNum(row);
    if (orbs.empty()) continue;
    // Each shift is worked out from these positions, not from the shift before, and they are put
    // back before the next row is tried.
    std::vector<SlotPosition> original;
    original.reserve(orbs.size());
    for (const auto& orb : orbs) original.push_back(orb->slotPosition());
    for (uint32_t shift = 1; shift < columns; ++shift) {
      for (size_t i = 0; i < orbs.size(); ++i) {
        orbs[i]->setSlotPosition({(original[i].x + shift) % columns, original[i].y});
      }
      // With 6 columns a shift of 5 becomes 5 - 6, which wraps as unsigned and turns into -1 in
      // the cast; a shift of 3 stays 3.
      const uint32_t matched = matchedOrbsNow(board);
      // The shorter way round gives the same row.
      const auto drag = static_cast<int32_t>(shift <= columns / 2 ? shift : shift - columns);
      // The strict comparison keeps the first of equals. With no match anywhere the result is
      // still a move: the first non-empty row, with matchedOrbs 0.
      if (!best || matched > best->matchedOrbs) best = TSBotMove{row, drag, matched};
    }
    for (size_t i = 0; i < orbs.size(); ++i) orbs[i]->setSlotPosition(original[i]);
  }
  return best;
}

TSHeadlessBot::TSHeadlessBot(TSHeadlessDriver& driver, uint64_t seed)
    : driver_(driver), random_(seed, 7) {}

bool TSHeadlessBot::readyForMove(const TSGameScene& scene) {
  return scene.state() == TSGameStateMatching && !scene.boardLocked() && !scene.orbsMovingBack() &&
         !scene.gamePaused() && !scene.selectedRow();
}

void TSHeadlessBot::forceFigure() {
  const TSPoint at = tapPoint(*driver_.scene());
  driver_.tap(at);
  driver_.run(kDoubleTapGap);
  driver_.tap(at);
}

void TSHeadlessBot::advance() {
  TSGameScene& scene = *driver_.scene();
  // Asked before readyForMove, which is false while the game is paused: without this tap the bot
  // would only run frames.
  if (tutorialWaiting(scene)) {
    driver_.tap({scene.size().width / 2, scene.size().height / 2});
    return;
  }
  if (!readyForMove(scene)) {
    driver_.step();
    return;
  }
  ++moves_;
  std::optional<TSBotMove> move = TSBestRowShift(scene);
  const bool noMatch = !move || move->matchedOrbs == 0;
  if (!move || (noMatch && random_.next() % kForceFigureOdds == 0)) {
    forceFigure();
    return;
  }
  if (noMatch) {
    const auto columns = static_cast<uint32_t>(columnsNumber(scene.device()));
    // Gives 1 to columns - 1, since a shift of 0 or a full turn would leave the row as it was. A
    // move exists only with two columns or more, so the modulus is not zero.
    move->columns = static_cast<int32_t>(1 + random_.next() % (columns - 1));
  }
  driver_.dragRow(move->row, move->columns);
}
