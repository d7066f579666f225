// Row dragging: the four touch handlers. A touch on the top area pauses; in the resting state a
// touch takes hold of a row, which follows the finger with wrap-around and slides into its
// columns on release; two quick taps force a figure.
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/action.h"
#include "engine/clock.h"
#include "model/board.h"
#include "model/helpers.h"
#include "model/orb.h"
#include "model/slot_geometry.h"
#include "play/game_scene.h"
#include "presentation/hud_node.h"

bool TSGameScene::touchBegan(const TSTouch& touch) {
  if (gamePaused_ || state_ == TSGameStateGameOver) return false;
  const TSPoint p = touch.locationInNode(*this);
  const SlotPosition s = slotOfPosition(device(), p);

  if (board_->allOrbsUnderHeight(size().height) && p.y > hud_->minHeightForSwitchHud()) {
    const bool onStackOrb = board_->maxCurrentRow() >= s.y && board_->getOrbAt(s) != nullptr;
    if (!onStackOrb) {
      pauseGame();
      return false;
    }
  }
  if (orbsMovingBack_) return true;
  if (boardLocked_ || state_ != TSGameStateMatching) return false;

  if (s.y <= board_->maxCurrentRow()) {
    TSOrbList row = board_->getRowNum(s.y);
    if (!row.empty()) {
      selectedRowNum_ = static_cast<int32_t>(s.y);
      startSlotPos_ = row.front()->slotPosition();
      selectedRow_ = std::move(row);
      board_->showHighlightAtRowNum(s.y);
    }
  }
  return true;
}

namespace {

// x moved back into 0 to `rightLimit` by whole widths of the columns, however far the finger
// jumped in one move: a single shift would leave a long jump's orbs past the edge, in one slot.
// The remainders are exact, so a move of less than a width gives the single shift's value to
// the last bit.
float wrappedIntoTheRow(float x, float width, float rightLimit) {
  if (!std::isfinite(x)) return x;
  if (x < 0) {
    const double past = std::fmod(-static_cast<double>(x), width);
    return past == 0 ? 0.0f : static_cast<float>(width - past);
  }
  if (x > rightLimit) {
    const double past = std::fmod(static_cast<double>(x) - rightLimit, width);
    return static_cast<float>(past == 0 ? rightLimit : rightLimit - width + past);
  }
  return x;
}

}  // namespace

void TSGameScene::touchMoved(const TSTouch& touch) {
  if (!selectedRow_ || selectedRow_->empty()) return;
  const TSPoint p = touch.locationInNode(*this);
  const TSPoint q = touch.previousLocationInNode(*this);
  const float wrapWidth = slotEdge(device()) * columnsNumber(device());
  // A jump of whole widths moves no orb: only the rest is added, so that a far jump keeps the
  // orbs' spacing exact (the remainder is exact, and a move of less than a width is itself).
  const float dx = std::fmod(p.x - q.x, wrapWidth);

  // The columns' own width, where it is the wider: on a tablet an orb between the board's edge
  // (768) and the columns' (770) is still in the last column, and one wrapped to just below 0
  // would snap into column 0 beside the orb there.
  const float rightLimit = std::max(TSGameBoard::boardWidth(device()), wrapWidth);
  for (const auto& orb : *selectedRow_) {
    TSPoint position = orb->position();
    position.x += dx;
    orb->setPosition(position);
    if (position.x < 0 || position.x > rightLimit) {
      position.x = wrappedIntoTheRow(position.x, wrapWidth, rightLimit);
      orb->setPosition(position);
    }
  }

  const SlotPosition first = slotOfPosition(device(), selectedRow_->front()->position());
  const float rowY = positionOfSlot(device(), first).y;
  const bool crossedColumn =
      !(slotOfPosition(device(), {p.x, rowY}) == slotOfPosition(device(), {q.x, rowY}));
  if (first == startSlotPos_ && crossedColumn) {
    board_->highlightOrbsAtRow(static_cast<uint32_t>(selectedRowNum_));
  }
}

void TSGameScene::touchEnded(const TSTouch& touch) {
  (void)touch;
  bool unmoved = true;
  if (selectedRow_ && !selectedRow_->empty()) {
    unmoved = slotOfPosition(device(), selectedRow_->front()->position()) == startSlotPos_;
  }

  if (state_ == TSGameStateMatching && unmoved) {
    const double now = (tapClock_ ? *tapClock_ : *context().clock).timeIntervalSinceReferenceDate();
    if (lastTapTime_ != 0 && now - lastTapTime_ <= kDoubleTapWindow) {
      forceSpawn();
    } else {
      lastTapTime_ = now;
    }
  }

  if (!selectedRow_ || selectedRowNum_ == -1) return;
  board_->hideHighlightAtRowNum(static_cast<uint32_t>(selectedRowNum_));
  for (const auto& orb : *selectedRow_) {
    const TSPoint position = orb->position();
    auto slide =
        TSAction::moveTo({snappedPosition(device(), position).x, position.y}, kSlideBackDuration);
    slide->setTimingMode(TSActionTimingEaseOut);
    orb->runAction(slide);
  }
  lockBoard();
  disablePhysics();
  orbsMovingBack_ = true;
  selectedRow_.reset();
  selectedRowNum_ = -1;
  startSlotPos_ = kNoSlot;

  std::weak_ptr<TSGameScene> weakSelf = std::static_pointer_cast<TSGameScene>(shared_from_this());
  runAfter(kSlideBackDuration, [weakSelf, unmoved] {
    auto self = weakSelf.lock();
    if (!self) return;
    if (self->state_ == TSGameStateMatching) {
      if (unmoved) {
        self->changeStateTo(TSGameStateMatching);
      } else {
        self->turn_ += 1;
        self->changeStateTo(TSGameStateRemoving);
      }
    }
    self->orbsMovingBack_ = false;
  });
}

void TSGameScene::touchCancelled(const TSTouch& touch) {
  touchEnded(touch);
}
