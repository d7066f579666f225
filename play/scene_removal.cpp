// The timed removal of matches and the bomb sequence. Each match or bomb is scored orb by orb,
// shown, animated away and only then taken off the board, one every 0.25 s; the last timer
// moves the state machine on. Timers that end together fire in scheduling order, so a match's
// removal always runs before the state change scheduled after it.
#include <memory>
#include <string>
#include <vector>

#include "engine/action.h"
#include "model/board.h"
#include "model/helpers.h"
#include "model/levels.h"
#include "model/orb.h"
#include "play/game_scene.h"
#include "play/scene_observer.h"
#include "play/scoring.h"

namespace {

// Plays out matches and bombs on timers, since their orbs must stay on the board until the
// animation ends. Both methods work out all the scores at the start, raising combos_ for each
// match or bomb, then schedule actions on the orbs and a timer that takes them off the board,
// tells the watcher and adds the points. Bombs lead on to the removing state, matches to the
// falling state. The scheduled blocks hold the scene and the board weakly, so one that outlives
// them does nothing.
constexpr double kStagger = 0.25;
constexpr double kShrinkDuration = 0.15f;
constexpr double kBombDisplayTime = 0.4f;
// About 0.133 s, a third of the bomb's display time.
constexpr double kLineBombVictimWait = static_cast<double>(0.4f) / 3;

// Keeps the order of the orbs, so that the chain value at index i belongs to orb i.
std::vector<uint32_t> orbScores(const TSOrbList& orbs) {
  std::vector<uint32_t> scores;
  scores.reserve(orbs.size());
  for (const auto& orb : orbs) scores.push_back(orb->score());
  return scores;
}

}  // namespace

void TSGameScene::runRemovalSequence(const std::vector<TSMatch>& matches) {
  std::weak_ptr<TSGameScene> weakSelf = std::static_pointer_cast<TSGameScene>(shared_from_this());
  // Read once, before any timer runs, so all matches of a sequence share it even if the level
  // changes in between.
  const float multiplier = currentLevel().scoreMultiplier;
  double delay = 0;
  double total = 0;
  for (const TSMatch& match : matches) {
    combos_ += 1;
    // The base grows with the combo: from combos_ at 0, three matches get 100, 200 and 300.
    const std::vector<uint32_t> values = TSChainValues(combos_ * 100, orbScores(match), multiplier);
    const uint32_t matchScore = TSChainTotal(values);
    for (size_t i = 0; i < match.size(); ++i) {
      const TSOrbRef& orb = match[i];
      // Set at once and not when the match's turn comes, so an orb still waiting is already marked
      // as leaving.
      orb->setIsBeingRemoved(true);
      // The orb holds its running action, so a strong pointer in the block would make the orb keep
      // itself alive.
      std::weak_ptr<TSOrbNode> weakOrb = orb;
      std::weak_ptr<TSGameBoard> weakBoard = board_;
      const uint32_t value = values[i];
      orb->runAction(TSAction::sequence({
          TSAction::waitForDuration(delay),
          TSAction::runBlock([weakOrb, weakBoard, value] {
            auto shown = weakOrb.lock();
            auto board = weakBoard.lock();
            if (!shown || !board) return;
            board->showScore(value, *shown);
            shown->removeClones();
          }),
          TSOrbNode::removeActionWithBomb(TSBombTypeNone),
      }));
    }
    // The third match, with a delay of 0.5, is taken off at 0.65 s. An empty match has nothing to
    // shrink, so its timer is due at once.
    const double duration = match.empty() ? 0 : delay + kShrinkDuration;
    runAfter(duration, [weakSelf, match, values, matchScore] {
      auto self = weakSelf.lock();
      if (!self) return;
      for (const auto& orb : match) self->board_->removeOrbAt(orb->slotPosition());
      TSPlayEffectWithParams(self->context(), "SFX/OrbsDestroyed.caf", 1.0f,
                             TSRemovalPitch(self->combos_), 0.0f, false);
      self->board_->showExtraScore(matchScore);
      if (auto watcher = self->observer()) {
        watcher->sceneDidRemoveMatch(match, values, matchScore, self->combos_);
      }
      self->increaseScore(matchScore);
      self->addDestroyedOrbs(match);
    });
    delay += kStagger;
    // Sums the due times: three matches leave at 0.15, 0.40 and 0.65 s, and the state changes at
    // 1.20 s. Without matches the sum is 0.
    total += duration;
  }
  runAfter(total, [weakSelf] {
    if (auto self = weakSelf.lock()) self->changeStateTo(TSGameStateFalling);
  });
}

void TSGameScene::runBombSequence() {
  std::weak_ptr<TSGameScene> weakSelf = std::static_pointer_cast<TSGameScene>(shared_from_this());
  const float multiplier = currentLevel().scoreMultiplier;
  const std::vector<TSMatch> matches = board_->currentMatches();
  const std::vector<TSBombEntry> bombs = board_->bombsInMatches(matches);
  double delay = 0;
  double last = 0;
  for (const TSBombEntry& entry : bombs) {
    const TSOrbRef bomb = entry.orb;
    // Type and slot are copied now, because the blocks below need them later and do not hold the
    // bomb.
    const int32_t type = bomb->bombType();
    const SlotPosition slot = bomb->slotPosition();
    const TSOrbList range = board_->orbsInRangeOfBomb(type, entry.match, slot);
    combos_ += 1;
    const std::vector<uint32_t> values = TSChainValues(combos_ * 100, orbScores(range), multiplier);
    const uint32_t bombScore = TSChainTotal(values);

    const double victimWait = type == TSBombTypeRemoveColor ? delay : kLineBombVictimWait;
    for (const auto& orb : range) {
      orb->setIsBeingRemoved(true);
      orb->removeClones();
      orb->runAction(TSAction::sequence(
          {TSAction::waitForDuration(victimWait), TSOrbNode::removeActionWithBomb(type)}));
    }
    // The bomb's own action must not hold the bomb (its match includes it), or the two would
    // keep each other alive once the bomb leaves the board.
    std::weak_ptr<TSGameBoard> weakBoard = board_;
    std::vector<std::weak_ptr<TSOrbNode>> weakMatch(entry.match.begin(), entry.match.end());
    bomb->runAction(TSAction::sequence({
        TSAction::waitForDuration(delay),
        TSAction::runBlock([weakBoard, weakMatch, bombScore, type, slot] {
          auto board = weakBoard.lock();
          if (!board) return;
          TSMatch match;
          for (const auto& orb : weakMatch) {
            // An orb that is gone by now is left out, so the match may be shorter than when it was
            // scheduled.
            if (auto held = orb.lock()) match.push_back(held);
          }
          board->showExtraScore(bombScore);
          board->runBomb(type, match, slot);
        }),
        TSAction::waitForDuration(kBombDisplayTime),
    }));

    const double duration = delay + kBombDisplayTime;
    runAfter(duration, [weakSelf, range, values, bombScore, type, slot] {
      auto self = weakSelf.lock();
      if (!self) return;
      if (auto watcher = self->observer()) watcher->sceneDidRunBomb(type, slot, range);
      // Takes off the range alone; the bomb leaves here only if the range lists it.
      for (const auto& orb : range) self->board_->removeOrbAt(orb->slotPosition());
      self->increaseScore(bombScore);
      self->addDestroyedOrbs(range);
    });
    delay += kStagger;
    // Due times grow with each bomb, so the last is the longest: two bombs end at 0.40 and 0.65 s,
    // and the state changes at 0.65 s. Without bombs it stays 0.
    last = duration;
  }
  runAfter(last, [weakSelf] {
    if (auto self = weakSelf.lock()) self->changeStateTo(TSGameStateRemoving);
  });
}
