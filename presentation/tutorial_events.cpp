// The table of tutorial events: texts, IDs and the conditions that make each one due.
#include "presentation/tutorial_event.h"

#include <utility>

#include "model/orb.h"

namespace {

/// The first orb of `orbs` that `wanted` accepts, or none.
template <typename Predicate>
TSOrbRef firstOrb(const TSOrbList& orbs, Predicate wanted) {
  // Goes through the list in order, so the earliest match wins. Null entries are skipped before
  // `wanted` gets a reference, and an empty list gives none.
  for (const auto& orb : orbs) {
    if (orb && wanted(*orb)) return orb;
  }
  return nullptr;
}

/// A condition that holds when a spawned orb has the given kind; shows the first such orb.
TSTutorialCheckBlock spawnedOfType(TSOrbType type) {
  // Looks only at the spawned orbs; one of this kind already on the board does not count. The type
  // is captured by value because the block outlives this call.
  return [type](const TSOrbList& spawned, const TSOrbList&, uint32_t, float, bool& passed) {
    auto orb = firstOrb(spawned, [type](const TSOrbNode& o) { return o.type() == type; });
    passed = orb != nullptr;
    return orb;
  };
}

// Holds from turn 5 on while the board is nearly empty: turn 5 with a fill of 0.1 passes, turn 4
// does not, and turn 9 with 0.3 has to wait. It has no orb to show, so its success can be seen
// only in `passed`.
TSTutorialCheckBlock extraSpawnCheck() {
  return [](const TSOrbList&, const TSOrbList&, uint32_t turn, float fill, bool& passed) {
    // The fill is single precision; widened it compares with the double 0.18, so a fill of
    // 0.18f (slightly above) does not count.
    passed = turn >= 5 && static_cast<double>(fill) <= 0.18;
    return TSOrbRef();
  };
}

// `holds` is a plain function pointer, so the table can pass a lambda only if it captures nothing.
// As with the extra spawn, the returned orb is empty even when the condition holds.
TSTutorialCheckBlock turnCheck(bool (*holds)(uint32_t)) {
  return [holds](const TSOrbList&, const TSOrbList&, uint32_t turn, float, bool& passed) {
    passed = holds(turn);
    return TSOrbRef();
  };
}

// Searches all orbs, not just the spawned ones, because changeCounterToRareColor turns an orb rare
// when it is already on the board.
TSTutorialCheckBlock rareOrbCheck() {
  return [](const TSOrbList&, const TSOrbList& all, uint32_t, float, bool& passed) {
    auto orb = firstOrb(all, [](const TSOrbNode& o) { return o.orbColor() == TSOrbColorRare; });
    passed = orb != nullptr;
    return orb;
  };
}

// The text pointers refer to string literals, which live as long as the program, so a row owns
// only its condition.
struct EventRow {
  const char* eventID;
  const char* title;
  const char* infoText;
  TSTutorialCheckBlock check;
};

// Builds a new table on each call, so a caller may move the conditions out of its rows. The row
// order is the order of both the events and the ID list. The IDs are keys of stored state: with a
// changed ID, an event's earlier state would no longer be found.
std::vector<EventRow> eventRows() {
  return {
      {"TUT_00", "Counter Orb",
       "Those orbs needs\nto be destroyed before\nthey will turn to 0!\n\nThey also give you more "
       "points!",
       spawnedOfType(TSOrbTypeCounter)},
      {"TUT_01", "Dual Color Orb", "It carry two colors.", spawnedOfType(TSOrbTypeDualColor)},
      {"TUT_02", "Multicolor Orb", "It matches any\ncolor you want.",
       spawnedOfType(TSOrbTypeMulticolor)},
      {"TUT_03", "Chameleon Orb", "It changes color every turn.",
       spawnedOfType(TSOrbTypeChameleon)},
      {"TUT_04", "Vertical & Horizontal Bomb",
       "This bomb destroys all orbs both in\nhorizontal & vertical directions.",
       spawnedOfType(TSOrbTypePlusBomb)},
      {"TUT_05", "Vertical Bomb", "This bomb destroys all orbs in\nvertical direction.",
       spawnedOfType(TSOrbTypeVerticalBomb)},
      {"TUT_06", "Horizontal Bomb", "This bomb destroys all orbs in\nhorizontal direction.",
       spawnedOfType(TSOrbTypeHorizontalBomb)},
      {"TUT_07", "Rectangular Bomb", "This bomb destroys\nthree lines of orbs.",
       spawnedOfType(TSOrbTypeRectBomb)},
      {"TUT_08", "Remove Color Bomb", "This bomb destroys all orbs\nof the same color as this orb.",
       spawnedOfType(TSOrbTypeRemoveColorBomb)},
      {"TUT_09", "Extra Spawn",
       "Double tap to spawn more orbs.\nThis will also give you extra points!", extraSpawnCheck()},
      {"TUT_10", "Moving Orbs",
       "Tap a row, hold your finger\nand move right or left.\n\nYou can only move rows "
       "horizontally!",
       turnCheck([](uint32_t turn) { return turn == 1; })},
      {"TUT_11", "Black Orbs",
       "They are appearing after\ncounter goes to zero. They can\nbe removed only by a bomb!",
       rareOrbCheck()},
      {"TUT_12", "Game Menu", "Tap top of the screen\nto show game menu.\n",
       turnCheck([](uint32_t turn) { return turn >= 7; })},
  };
}

}  // namespace

std::shared_ptr<TSTutorialEvent> TSTutorialEvent::eventWithTitle(std::string title,
                                                                 std::string infoText,
                                                                 std::string eventID, bool passed,
                                                                 TSTutorialCheckBlock checkEvent) {
  return std::make_shared<TSTutorialEvent>(std::move(title), std::move(infoText),
                                           std::move(eventID), passed, std::move(checkEvent));
}

// Created with `passed` true, an event does not run its condition unless setPassed(false) is
// called first.
TSTutorialEvent::TSTutorialEvent(std::string title, std::string infoText, std::string eventID,
                                 bool passed, TSTutorialCheckBlock checkEvent)
    : passed_(passed),
      title_(std::move(title)),
      infoText_(std::move(infoText)),
      eventID_(std::move(eventID)),
      checkEventBlock_(std::move(checkEvent)) {}

TSOrbRef TSTutorialEvent::afterSpawnedOrbs(const TSOrbList& spawned, const TSOrbList& all,
                                           uint32_t turn, float fill) {
  // Calling an empty std::function would throw, so an event without a condition just returns none
  // and stays as it is.
  if (passed_ || !checkEventBlock_) return nullptr;
  // Starts false, so a condition that leaves the flag alone counts as not met.
  bool holds = false;
  auto orb = checkEventBlock_(spawned, all, turn, fill, holds);
  // Once true, this stays true here, because the test at the top returns early from then on.
  // "TUT_10" called on turn 1 sets it, and the call on turn 2 no longer runs the condition.
  // Callers should read passed() to learn the outcome, since the returned orb may be empty either
  // way.
  passed_ = holds;
  return orb;
}

std::vector<std::shared_ptr<TSTutorialEvent>> TSMakeTutorialEvents(
    const std::function<bool(const std::string& eventID)>& isPassed) {
  std::vector<std::shared_ptr<TSTutorialEvent>> events;
  // `isPassed` is called once for each row and must not be empty. The rows are taken by non-const
  // reference so that their conditions can be moved out.
  for (auto& row : eventRows()) {
    // The arguments go title, text, ID, while a row begins with the ID. All three are strings, so
    // a mix-up would still compile.
    events.push_back(TSTutorialEvent::eventWithTitle(row.title, row.infoText, row.eventID,
                                                     isPassed(row.eventID), std::move(row.check)));
  }
  return events;
}

// Reads the same table as TSMakeTutorialEvents, so IDs and events match by position.
std::vector<std::string> TSTutorialEventIDs() {
  std::vector<std::string> ids;
  for (const auto& row : eventRows()) ids.push_back(row.eventID);
  return ids;
}
