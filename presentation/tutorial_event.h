// One tutorial event: a heading, a short explanation and the condition that makes it due.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/orb.h"

/// A list of orbs as the board hands them out.
using TSOrbList = std::vector<TSOrbRef>;

/// The condition of an event: spawned orbs, all orbs, turn, board fill and the flag it sets
/// when the condition holds; returns the orb to show, or none.
using TSTutorialCheckBlock = std::function<TSOrbRef(const TSOrbList& spawned, const TSOrbList& all,
                                                    uint32_t turn, float fill, bool& passed)>;

/// One tutorial event; passes once, when its condition first holds.
class TSTutorialEvent {
 public:
  /// A new event with its texts, its stored state and its condition.
  static std::shared_ptr<TSTutorialEvent> eventWithTitle(std::string title, std::string infoText,
                                                         std::string eventID, bool passed,
                                                         TSTutorialCheckBlock checkEvent);
  TSTutorialEvent(std::string title, std::string infoText, std::string eventID, bool passed,
                  TSTutorialCheckBlock checkEvent);

  /// Runs the condition unless the event has passed; returns the orb to show, or none.
  TSOrbRef afterSpawnedOrbs(const TSOrbList& spawned, const TSOrbList& all, uint32_t turn,
                            float fill);

  /// True once the condition has held or the event was shown in an earlier game.
  bool passed() const { return passed_; }
  void setPassed(bool passed) { passed_ = passed; }
  /// The heading shown.
  const std::string& title() const { return title_; }
  /// The explanation; a line break splits it into lines.
  const std::string& infoText() const { return infoText_; }
  /// "TUT_00" to "TUT_12", the key of the stored state.
  const std::string& eventID() const { return eventID_; }

 private:
  bool passed_;
  std::string title_;
  std::string infoText_;
  std::string eventID_;
  TSTutorialCheckBlock checkEventBlock_;
};

/// The 13 events in their fixed order; each starts passed when `isPassed` says so for its ID.
std::vector<std::shared_ptr<TSTutorialEvent>> TSMakeTutorialEvents(
    const std::function<bool(const std::string& eventID)>& isPassed);

/// The IDs of the 13 events, "TUT_00" to "TUT_12", in table order.
std::vector<std::string> TSTutorialEventIDs();
