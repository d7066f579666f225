// The turn machine: each state's per-frame work, the state change and each state's entry work.
#include <string>

#include "model/board.h"
#include "play/game_scene.h"
#include "play/scene_observer.h"
#include "presentation/hud_node.h"
#include "presentation/tutorial_node.h"
#include "services/achievements_manager.h"
#include "services/stats_manager.h"

namespace {

// Moves a turn through its states: updateCurrentState does the current state's frame work, and
// changeStateTo records a new state, informs the board and observer, then runs its entry work. A
// spawn leads to falling, and a settled board goes on to removal, matching, another spawn or game
// over. Matches found on entering Matching pass through Mutating to Removing, which hands over to
// Bombing when a match holds a bomb. Entry work may itself change state, so one call can pass
// through several states.
bool matchHoldsBomb(const TSMatch& match) {
  for (const auto& orb : match) {
    if (orb->bombType() != TSBombTypeNone) return true;
  }
  return false;
}

}  // namespace

void TSGameScene::updateCurrentState(double dt) {
  switch (state_) {
    case TSGameStateBeginning:
      updateBoard(dt);
      initialDelayTimer_ -= dt;
      // The flag makes physics start once and also keeps a board that is calm during the delay
      // from going on to Matching too early.
      if (initialDelayTimer_ <= 0 && !orbsInitiallySpawned_) {
        enablePhysics();
        orbsInitiallySpawned_ = true;
      }
      if (board_->orbsCalm() && orbsInitiallySpawned_) {
        board_->updateOrbsSlotPositions();
        changeStateTo(TSGameStateMatching);
      }
      break;
    case TSGameStateSpawning:
      updateBoard(dt);
      updateSpawning(dt);
      break;
    case TSGameStateFalling:
      updateBoard(dt);
      updateFalling();
      break;
    case TSGameStateMatching:
      updateMatching(dt);
      break;
    case TSGameStateMutating:
      // The board is not updated here; the state only waits out the 0.1 seconds set on entry.
      orbsMutatingTimer_ -= dt;
      if (orbsMutatingTimer_ <= 0) changeStateTo(TSGameStateRemoving);
      break;
    default:
      // Removing, bombing and game over are moved on by the scene's timers.
      break;
  }
}

void TSGameScene::updateBoard(double dt) {
  board_->update(dt, state_, selectedRow_.has_value());
}

// With two figures to drop, the first leaves spawnNumber_ at 1 and wasMultispawn_ true, so the
// second avoids it; the second leaves 0 and false. The next frame then moves to Falling without
// waiting out the new interval.
void TSGameScene::updateSpawning(double dt) {
  spawnTimer_ -= dt;
  if (spawnTimer_ <= 0 && spawnNumber_ >= 1) {
    board_->updateOrbsSlotPositions();
    nextSpawn();
    spawnNumber_ -= 1;
    wasMultispawn_ = spawnNumber_ > 0;
    spawnTimer_ = kSpawnInterval;
  } else if (spawnNumber_ == 0) {
    // Slots are refreshed before resetSpawn, which reads the stack height to cap the next phase.
    board_->updateOrbsSlotPositions();
    resetSpawn();
    changeStateTo(TSGameStateFalling);
  }
}

void TSGameScene::updateFalling() {
  if (!boardLocked_ || !board_->orbsCalm()) return;
  board_->updateOrbsSlotPositions();
  resetSpawn();
  // Matches are tested before height, so a stack at the top row can still be saved by a removal;
  // only a full board without matches ends the game.
  if (!board_->currentMatches().empty()) {
    changeStateTo(TSGameStateRemoving);
  } else if (board_->maxCurrentRow() < board_->rowsNumber()) {
    // spawnPerformed_ stays true through removals that follow a spawn, so the turn goes back to
    // the player instead of spawning twice. A fall after the player's move finds it false and
    // spawns.
    changeStateTo(spawnPerformed_ ? TSGameStateMatching : TSGameStateSpawning);
  } else {
    changeStateTo(TSGameStateGameOver);
  }
}

void TSGameScene::updateMatching(double dt) {
  if (!gamePaused_) {
    tutorial_->afterSpawnedOrbs(recentlySpawnedOrbs_, board_->orbs(), turn_, board_->boardFill());
    if (tutorial_->isNextEventAvailable()) {
      // Pausing keeps later frames from asking the tutorial again until the dismiss handler clears
      // the flag. The handler holds a weak pointer, so it does not keep the scene alive.
      gamePaused_ = true;
      std::weak_ptr<TSGameScene> weakSelf =
          std::static_pointer_cast<TSGameScene>(shared_from_this());
      tutorial_->showNextWithDismissHandler([weakSelf] {
        if (auto self = weakSelf.lock()) self->gamePaused_ = false;
      });
    }
  }
  updateBoard(dt);
  spawnPerformed_ = false;
}

void TSGameScene::changeStateTo(TSGameState newState) {
  const TSGameState previous = state_;
  state_ = newState;
  hud_->printDebugLabel("state: " + std::string(TSGameStateName(newState).value_or("(null)")) +
                        " turn: " + std::to_string(static_cast<int32_t>(turn_)) +
                        " lines: " + std::to_string(static_cast<int32_t>(orbsDestroyed_)));
  // Taken before the board hears of the change; updateMatching later passes this copy to the
  // tutorial.
  recentlySpawnedOrbs_ = board_->recentlySpawnedOrbs();
  board_->stateChangedTo(newState, previous);
  if (auto watcher = observer()) watcher->sceneDidChangeState(previous, newState);
  // Runs last because it may call changeStateTo again: the board and observer then hear of the
  // changes in order. Code placed after it could not rely on state_ still being newState.
  enterState(newState);
}

void TSGameScene::enterState(TSGameState newState) {
  switch (newState) {
    case TSGameStateBombing:
      runBombSequence();
      break;
    case TSGameStateRemoving:
      enterRemoving();
      break;
    case TSGameStateSpawning:
      spawnPerformed_ = true;
      lockBoard();
      break;
    case TSGameStateFalling:
      lockBoard();
      break;
    case TSGameStateMatching:
      enterMatching();
      break;
    case TSGameStateMutating:
      orbsMutatingTimer_ = 0.1;
      lockBoard();
      disablePhysics();
      board_->updateOrbsSlotPositions();
      break;
    case TSGameStateGameOver: {
      lockBoard();
      auto screen = gameViewController();
      // A scene without a screen has no menu in the way.
      if (!screen || screen->isGameMenuViewHidden()) gameOver();
      break;
    }
    default:
      break;
  }
}

void TSGameScene::enterRemoving() {
  lockBoard();
  disablePhysics();
  board_->updateOrbsSlotPositions();
  const std::vector<TSMatch> matches = board_->currentMatches();
  // One bomb in any match sends the whole set to Bombing. The return matters, since that state's
  // entry work has already run and the plain removal must not start as well.
  for (const auto& match : matches) {
    if (matchHoldsBomb(match)) {
      changeStateTo(TSGameStateBombing);
      return;
    }
  }
  runRemovalSequence(matches);
}

void TSGameScene::enterMatching() {
  // Matches left on the board postpone the player's turn: nothing is booked and the board stays
  // locked until this state is entered without any.
  if (!board_->currentMatches().empty()) {
    changeStateTo(TSGameStateMutating);
    return;
  }
  const auto& stats = gameContext_->stats;
  stats->comboOfSize(combos_);
  stats->addTurn();
  gameContext_->achievements->onNextMove(turn_, score_, combos_);
  board_->showExtraText(textForComboOfSize(combos_));
  unlockBoard();
  // Cleared only after the statistics, achievements and banner have read it, so the next turn
  // counts from zero.
  combos_ = 0;
  board_->print();
}
