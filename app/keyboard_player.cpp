// TSKeyboardPlayer: a chosen row, a finger that pushes it, and the two taps of the extra figure.
#include "app/keyboard_player.h"

#include <algorithm>
#include <cmath>

#include "model/board.h"
#include "model/slot_geometry.h"
#include "play/game_scene.h"
#include "presentation/hud_node.h"
#include "presentation/tutorial_node.h"

namespace {

bool tutorialShowing(const TSGameScene& scene) {
  const auto& tutorial = scene.tutorial();
  return scene.gamePaused() && tutorial && !tutorial->isHidden();
}

// The mean height the row's orbs are drawn at, or its slot's centre when it has none.
float rowHeight(const TSGameBoard& board, uint32_t row) {
  const auto orbs = board.getRowNum(row);
  if (orbs.empty()) return positionOfSlot(board.device(), {0, row}).y;
  float sum = 0;
  for (const auto& orb : orbs) sum += orb->position().y;
  return sum / static_cast<float>(orbs.size());
}

}  // namespace

bool TSKeyboardPlayer::playable(const TSGameScene& scene) const {
  return !scene.gamePaused() && scene.state() == TSGameStateMatching && scene.board();
}

TSPoint TSKeyboardPlayer::rowPoint(const TSGameScene& scene) const {
  // The middle of the board, so a few pushes either way keep the finger on it.
  const auto middle = static_cast<uint32_t>(columnsNumber(scene.device())) / 2;
  return {positionOfSlot(scene.device(), {middle, row_}).x, rowHeight(*scene.board(), row_)};
}

bool TSKeyboardPlayer::controlPressed(TSControl control, TSGameScene& scene) {
  inUse_ = true;
  if (tutorialShowing(scene)) {
    // A card is up: any press that means "go on" taps it away, as a finger would.
    if (control == TSControlConfirm || control == TSControlDrop) {
      const TSSize size = scene.size();
      const TSPoint middle{size.width / 2, size.height / 2};
      if (finger_.began(middle)) finger_.ended(middle);
    }
    return true;
  }
  switch (control) {
    case TSControlUp:
      chooseRow(1, scene);
      return true;
    case TSControlDown:
      chooseRow(-1, scene);
      return true;
    case TSControlLeft:
      push(-1, scene);
      return true;
    case TSControlRight:
      push(1, scene);
      return true;
    case TSControlDrop:
      tapTwice(scene);
      return true;
    case TSControlPause:
    case TSControlBack:
      letGo();
      if (!scene.gamePaused() && scene.state() != TSGameStateGameOver) {
        hideChoice(scene);
        scene.pauseGame();
      }
      return true;
    case TSControlConfirm:
      return false;
  }
  return false;
}

void TSKeyboardPlayer::chooseRow(int direction, TSGameScene& scene) {
  letGo();
  if (!scene.board()) return;
  const uint32_t top = scene.board()->maxCurrentRow();
  if (direction > 0 && row_ < top) ++row_;
  if (direction < 0 && row_ > 0) --row_;
  row_ = std::min(row_, top);
  showChoice(scene);
}

void TSKeyboardPlayer::push(int direction, TSGameScene& scene) {
  if (!holding_) {
    if (!playable(scene) || scene.boardLocked()) return;
    if (scene.board()->getRowNum(row_).empty()) return;
    hideChoice(scene);  // the held row gets the scene's own bar
    at_ = rowPoint(scene);
    if (!finger_.began(at_)) return;
    holding_ = true;
  }
  // One column along; a finger that would leave the board comes back a board's width over,
  // which moves the wrapping row to the same place.
  const float edge = slotEdge(scene.device());
  const float width = edge * columnsNumber(scene.device());
  float x = at_.x + static_cast<float>(direction) * edge;
  if (x > TSGameBoard::boardWidth(scene.device())) x -= width;
  if (x < 0) x += width;
  at_.x = x;
  finger_.moved(at_);
  sinceLastPush_ = 0;
}

void TSKeyboardPlayer::tapTwice(TSGameScene& scene) {
  // Space on a pushed row lets it go first; the drop waits for the next press, since two taps
  // during the slide would drop the figure before the move counted.
  if (holding_) {
    letGo();
    return;
  }
  if (!playable(scene)) return;
  const TSPoint p = rowPoint(scene);
  for (int tap = 0; tap < 2; ++tap) {
    if (!finger_.began(p)) return;
    finger_.ended(p);
  }
}

void TSKeyboardPlayer::letGo() {
  if (!holding_) return;
  holding_ = false;
  finger_.ended(at_);
}

void TSKeyboardPlayer::update(double dt, TSGameScene& scene) {
  if (holding_) {
    sinceLastPush_ += dt;
    if (sinceLastPush_ >= kLetGoAfter - 1e-9) letGo();
    return;
  }
  if (!inUse_ || !playable(scene)) {
    hideChoice(scene);
    return;
  }
  row_ = std::min(row_, scene.board()->maxCurrentRow());
  // The bar follows the row as the stack settles.
  if (!choiceShown_ || choiceRow_ != row_ ||
      std::abs(choiceY_ - rowHeight(*scene.board(), row_)) > 0.5f)
    showChoice(scene);
}

void TSKeyboardPlayer::stepAside(TSGameScene& scene) {
  inUse_ = false;
  hideChoice(scene);
}

void TSKeyboardPlayer::showChoice(TSGameScene& scene) {
  if (!inUse_ || !playable(scene) || holding_) {
    hideChoice(scene);
    return;
  }
  scene.board()->showFocusAtRowNum(row_);
  choiceShown_ = true;
  choiceRow_ = row_;
  choiceY_ = rowHeight(*scene.board(), row_);
}

void TSKeyboardPlayer::hideChoice(TSGameScene& scene) {
  if (!choiceShown_) return;
  choiceShown_ = false;
  if (scene.board()) scene.board()->hideFocus();
}
