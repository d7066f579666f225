// The staggered fade of every orb when the game pauses (bottom row first) and resumes (top first).
#include <cstdint>

#include "engine/action.h"
#include "model/board.h"

namespace {

/// The spread of the fades, single-precision constants widened to double.
constexpr double kPauseSpread = static_cast<double>(0.55f);
constexpr double kResumeSpread = static_cast<double>(0.8f);
constexpr double kFadeDuration = 0.25;
// One fade per orb: a pause or resume replaces the fade before it, so quick pause and resume
// cycles neither pile up actions nor leave an earlier fade-out running after a resume.
const char* const kFadeKey = "pauseFade";

}  // namespace

void TSGameBoard::pauseBoard() {
  const double rows = rowsNumber_;
  for (const auto& orb : mutableOrbs_) {
    const uint32_t row = slotOfPosition(device(), orb->position()).y;
    const double delay = (kPauseSpread / rows) * row;
    orb->runAction(TSAction::sequence({TSAction::waitForDuration(delay),
                                       TSAction::fadeOutWithDuration(kFadeDuration)}),
                   kFadeKey);
  }
}

void TSGameBoard::resumeBoard() {
  const double rows = rowsNumber_;
  for (const auto& orb : mutableOrbs_) {
    const uint32_t row = slotOfPosition(device(), orb->position()).y;
    // An orb above the top row waits the full 0.8 s, as the bottom row does.
    const double rowsAbove = row > rowsNumber_ ? rows : static_cast<double>(rowsNumber_ - row);
    const double delay = (kResumeSpread / rows) * rowsAbove;
    orb->runAction(TSAction::sequence({TSAction::waitForDuration(delay),
                                       TSAction::fadeInWithDuration(kFadeDuration)}),
                   kFadeKey);
  }
  if (static_cast<int64_t>(maxCurrentRow()) >= static_cast<int64_t>(rowsNumber_) - 2) {
    runWarnEffect();
  }
}
