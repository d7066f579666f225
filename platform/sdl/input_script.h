// Timed touches read from a text file, for replaying input without a person.
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "engine/geometry.h"

/// One scripted step: at `time` seconds after the start, a touch goes down, moves, lifts or is
/// cancelled at a point in scene coordinates.
struct TSScriptedTouch {
  enum Phase { Down, Move, Up, Cancel };
  double time = 0;
  Phase phase = Down;
  TSPoint point;
  friend bool operator==(const TSScriptedTouch&, const TSScriptedTouch&) = default;
};

/// Reads lines "TIME down|move|up X Y" or "TIME cancel"; "#" starts a comment. Steps come back
/// sorted by time (stable). A line that does not parse is skipped and described in `errors`.
std::vector<TSScriptedTouch> TSParseInputScript(std::istream& in, std::vector<std::string>* errors);
