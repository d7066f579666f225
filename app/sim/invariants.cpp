// The bot's per-frame checks.
#include "app/sim/invariants.h"

#include <cmath>
#include <set>
#include <sstream>
#include <unordered_set>
#include <utility>

#include "app/sim/simulator.h"
#include "engine/random_source.h"
#include "engine/settings_store.h"
#include "model/board.h"
#include "model/helpers.h"
#include "model/levels.h"
#include "model/slot_geometry.h"
#include "play/saved_game.h"
#include "services/stats_manager.h"

namespace {

// Checks a played game after each frame and keeps the first violation found. startGame takes the
// baselines for a scene and must run before that scene's first afterFrame. Each frame then
// compares orbs gone from the board with the statistics, looks at the slots of a resting board,
// and parses the saved line when its inputs have changed. On entering the matching state the line
// is also restored into a separate scene and compared with the running one.
std::string describeSlot(SlotPosition slot) {
  return "(" + std::to_string(slot.x) + ", " + std::to_string(slot.y) + ")";
}

// Counts separators and adds one: "a;b;c" has two, so three tokens. Empty text is handled first
// because it would otherwise count as one token.
size_t tokenCount(const std::string& boardText) {
  if (boardText.empty()) return 0;
  size_t count = 1;
  for (char c : boardText) count += c == ';';
  return count;
}

// The board text as it reads back: a counter orb that turned rare comes back as a plain rare
// orb, the one change a restore makes by design.
std::string roundTripped(const TSContextRef& context, const std::string& boardText) {
  std::string out;
  std::stringstream tokens(boardText);
  for (std::string token; std::getline(tokens, token, ';');) {
    auto orb = TSOrbNode::orbFromString(context, token);
    if (!out.empty()) out += ";";
    out += orb ? orb->description() : "";
  }
  return out;
}

}  // namespace

// The statistics total is remembered because it may already include earlier games. Resetting the
// state and both remembered inputs makes the checks run afresh for the new scene. A violation
// already found is kept.
void TSInvariantChecker::startGame() {
  previousOrbs_ = simulator_.driver().scene()->board()->orbs();
  removedOrbs_ = 0;
  statsAtStart_ = simulator_.driver().context().stats->totalOrbsDestroyed();
  previousState_ = TSGameStateNone;
  lineChecked_.reset();
  settledChecked_.reset();
}

void TSInvariantChecker::fail(const std::string& message) {
  if (!violation_) {
    violation_ = "frame " + std::to_string(simulator_.driver().frame()) + ": " + message;
  }
}

// After a violation the remaining frames are not checked. The line inputs are gathered once and
// moved into lineChecked_ only after the settled-slot check has read them.
void TSInvariantChecker::afterFrame() {
  if (violation_) return;
  checkRemovalsCounted();
  LineInputs line = lineInputs();
  checkSettledSlots(line);
  // An empty lineChecked_ compares unequal to any inputs, so the first frame of a game is always
  // checked.
  if (line != lineChecked_) {
    checkSavedLine();
    lineChecked_ = std::move(line);
  }
  const TSGameState state = simulator_.driver().scene()->state();
  // A full restore builds a whole scene, so it runs only on the frame that enters matching, not on
  // those that stay in it.
  if (state == TSGameStateMatching && previousState_ != TSGameStateMatching) checkFullRestore();
  previousState_ = state;
}

// These values decide whether the saved line is checked again. Anything new that the line comes to
// depend on must be added here, or a change in it alone would go unchecked.
TSInvariantChecker::LineInputs TSInvariantChecker::lineInputs() const {
  const TSGameScene& scene = *simulator_.driver().scene();
  LineInputs inputs{
      scene.score(), scene.turn(), scene.orbsDestroyed(), scene.levelsManager()->levelNumber(), {}};
  const auto& orbs = scene.board()->orbs();
  // Seven numbers per orb, matching the seven fields inserted below.
  inputs.orbs.reserve(orbs.size() * 7);
  for (const auto& orb : orbs) {
    inputs.orbs.insert(inputs.orbs.end(),
                       {orb->isBeingRemoved(), orb->type(), orb->orbColor(), orb->secondOrbColor(),
                        orb->turnsToRareColor(), orb->slotPosition().x, orb->slotPosition().y});
  }
  return inputs;
}

std::vector<float> TSInvariantChecker::orbPositions() const {
  std::vector<float> positions;
  for (const auto& orb : simulator_.driver().scene()->board()->orbs()) {
    positions.push_back(orb->position().x);
    positions.push_back(orb->position().y);
  }
  return positions;
}

// Keeps its own running count of vanished orbs and holds it against the growth of the statistics
// total: 500 at the start and 512 now must mean 12 orbs gone.
void TSInvariantChecker::checkRemovalsCounted() {
  const auto& orbs = simulator_.driver().scene()->board()->orbs();
  // The same orbs as on the frame before: none left.
  if (orbs != previousOrbs_) {
    std::unordered_set<const TSOrbNode*> current;
    for (const auto& orb : orbs) current.insert(orb.get());
    // Only departures count: if A, B, C became B, C, D, then A adds one and the newcomer D adds
    // nothing.
    for (const auto& orb : previousOrbs_) removedOrbs_ += current.count(orb.get()) == 0;
    previousOrbs_ = orbs;
  }
  const uint64_t counted =
      simulator_.driver().context().stats->totalOrbsDestroyed() - statsAtStart_;
  if (counted != removedOrbs_) {
    fail(std::to_string(removedOrbs_) + " orbs left the board but the statistics counted " +
         std::to_string(counted));
  }
}

void TSInvariantChecker::checkSettledSlots(const LineInputs& line) {
  const TSGameScene& scene = *simulator_.driver().scene();
  if (scene.state() != TSGameStateMatching || scene.orbsMovingBack() || scene.selectedRow() ||
      !scene.board()->orbsCalm()) {
    // Forgetting the last inputs makes the next rest be checked even if the board comes back to
    // exactly the same arrangement.
    settledChecked_.reset();
    return;
  }
  // The line inputs hold slots but not exact positions, so the positions are added: an orb could
  // drift while its slot stays the same.
  auto inputs = std::make_pair(line, orbPositions());
  if (inputs == settledChecked_) return;
  settledChecked_ = std::move(inputs);
  if (!scene.board()->currentMatches().empty()) {
    fail("the board rests with a match on it");
    return;
  }
  std::set<std::pair<uint32_t, uint32_t>> taken;
  for (const auto& orb : scene.board()->orbs()) {
    const SlotPosition slot = orb->slotPosition();
    // Columns count from zero: with 7 columns, 6 passes and 7 fails.
    if (static_cast<float>(slot.x) >= columnsNumber(scene.device())) {
      fail("an orb rests outside the columns at " + describeSlot(slot));
      return;
    }
    // Settled orbs stack in their slots: a centre a quarter slot away lies between two.
    const TSPoint centre = positionOfSlot(scene.device(), slot);
    // With a slot edge of 40, an orb may be up to 10 off its centre on either axis.
    if (std::fabs(orb->position().y - centre.y) > slotEdge(scene.device()) / 4 ||
        std::fabs(orb->position().x - centre.x) > slotEdge(scene.device()) / 4) {
      fail("an orb rests between slots near " + describeSlot(slot));
      return;
    }
    // The insert reports false when an earlier orb in this pass already took the slot.
    if (!taken.insert({slot.x, slot.y}).second) {
      fail("two settled orbs share the slot " + describeSlot(slot));
      return;
    }
  }
}

// Parses the line without building a scene, which makes it light enough to run whenever the inputs
// change. The board is compared only by its number of orbs; its contents are left to
// checkFullRestore.
void TSInvariantChecker::checkSavedLine() {
  const TSGameScene& scene = *simulator_.driver().scene();
  const std::string line = scene.savedGameLine();
  const auto record = TSParseSavedGameLine(line);
  if (!record) {
    fail("the saved line does not pass its own check: " + line);
    return;
  }
  if (record->score != scene.score() || record->turn != scene.turn() ||
      record->orbsDestroyed != scene.orbsDestroyed() ||
      record->levelNumber != scene.levelsManager()->levelNumber()) {
    fail("the saved line reads back other numbers: " + line);
    return;
  }
  // Orbs on their way out are not expected in the line: 40 orbs with 3 being removed must give 37
  // tokens.
  size_t staying = 0;
  for (const auto& orb : scene.board()->orbs()) staying += !orb->isBeingRemoved();
  if (tokenCount(record->board) != staying) {
    fail("the saved line holds " + std::to_string(tokenCount(record->board)) + " orbs, not " +
         std::to_string(staying));
  }
}

// Restores the saved line into a scene of its own, with a store and random numbers of its own
// so the game under test is not disturbed, and compares. The orbs made to compare draw from
// the scratch source as well: a draw from the game's would change the game.
void TSInvariantChecker::checkFullRestore() {
  const TSGameScene& scene = *simulator_.driver().scene();
  const std::string line = scene.savedGameLine();
  if (const std::optional<std::string> fault = restoreFault(scene, line)) fail(*fault);
}

std::optional<std::string> TSInvariantChecker::restoreFault(const TSGameScene& scene,
                                                            const std::string& line) {
  // The context is copied, then its settings and random source are replaced before any scene or
  // orb is made from it. The line must be in the new store by then, since the scene is given no
  // other source for it.
  TSGameContext scratch = simulator_.driver().context();
  scratch.settings = std::make_shared<TSMemorySettingsStore>();
  scratch.settings->setObject(kTSSavedGameKey, line);
  scratch.random = std::make_shared<TSSeededRandomSource>(0);
  const auto context = std::make_shared<const TSGameContext>(std::move(scratch));
  auto restored = TSGameScene::sceneWithSize(context, scene.size(), {});
  if (restored->score() != scene.score() || restored->turn() != scene.turn() ||
      restored->orbsDestroyed() != scene.orbsDestroyed() ||
      restored->levelsManager()->levelNumber() != scene.levelsManager()->levelNumber() ||
      !(restored->levelsManager()->currentLevel() == scene.levelsManager()->currentLevel())) {
    return "a restore of the saved line gives other numbers: " + line;
  }
  // The expected text goes through the same reading and writing as the restored board, so a
  // difference made by the round trip itself is not reported as a fault.
  const std::string expected = roundTripped(context, scene.board()->save());
  if (restored->board()->save() != expected) {
    return "a restore of the saved line gives another board: " + restored->board()->save() +
           " instead of " + expected;
  }
  return std::nullopt;
}
