// The board's reactions to the scene's turn machine: the chameleons' colour change at the end of
// a turn, state changes forwarded to every orb, and the per-frame work (orbs' update, the idle
// highlight, the danger warning).
#include "model/board.h"
#include "model/generation.h"
#include "model/helpers.h"
#include "model/levels.h"
#include "model/orb.h"

namespace {

constexpr int kChameleonAttempts = 100;
constexpr uint32_t kDangerMargin = 2;

// Tries colours on a chameleon until the board has no match or the tries run out; the model
// ends with the last colour tried, and the sprite fades to it from the old one.
void recolorChameleon(TSGameBoard& board, TSOrbNode& orb, const LevelSpec& level) {
  const int32_t original = orb.orbColor();
  int32_t tried = original;
  for (int attempt = 0; attempt < kChameleonAttempts; ++attempt) {
    tried = randomOrbColorOtherThan(board.randomSource(), level.orbColors,
                                    static_cast<TSOrbColor>(orb.orbColor()));
    orb.setOrbColor(tried);
    if (board.currentMatches().empty()) break;
  }
  orb.setOrbColor(original);
  orb.swapOrbColorTo(tried);
}

}  // namespace

void TSGameBoard::stateChangedTo(TSGameState newState, TSGameState oldState) {
  if (newState == oldState) return;
  if (newState == TSGameStateMatching && oldState != TSGameStateBeginning) {
    auto game = game_.lock();
    for (const TSOrbRef& orb : std::vector<TSOrbRef>(mutableOrbs_)) {
      if (orb->type() != TSOrbTypeChameleon || orb->justSpawned() || !game) continue;
      recolorChameleon(*this, *orb, game->boardCurrentLevel());
    }
  }
  for (const TSOrbRef& orb : std::vector<TSOrbRef>(mutableOrbs_)) {
    orb->stateChangedTo(newState, oldState);
  }
}

void TSGameBoard::update(double dt, TSGameState state, bool movingOrbs) {
  for (const TSOrbRef& orb : mutableOrbs_) orb->update(dt);

  if (state == TSGameStateMatching && !movingOrbs) {
    orbsHighlightTimer_ -= dt;
    if (orbsHighlightTimer_ <= 0) {
      // An empty board has nothing to flash; it only re-arms.
      if (!mutableOrbs_.empty()) {
        const int32_t count = TSRandomInRange(randomSource(), 1, 4);
        double delay = 0;
        for (int32_t i = 0; i < count; ++i) {
          const float extra = TSRandomFloatInRange(randomSource(), 0.0f, 0.7f);
          const int32_t index =
              TSRandomInRange(randomSource(), 0, static_cast<int32_t>(mutableOrbs_.size()) - 1);
          delay += extra;
          mutableOrbs_[static_cast<size_t>(index)]->highlightWithColor(TSColor::white(), delay);
        }
      }
      orbsHighlightTimer_ = newOrbsHighlightTime();
    }
  }

  if (state != TSGameStateGameOver && maxCurrentRow() + kDangerMargin >= rowsNumber_) {
    runWarnEffect();
  }
}
