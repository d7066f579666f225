// Timed input read from a text file, for replaying a run without a person: touches, window
// changes and typing.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "engine/frame_client.h"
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

/// A change of the window's state, or typing, at a scripted time.
struct TSLifecycleStep {
  /// Kill ends the run at once, as a system that stops a program in the background does.
  /// Type enters `text` in the focused field; Return presses the return key; Key presses `key`.
  /// Resize gives the window `size` in pixels; Wheel turns the mouse wheel by `lines` over
  /// `point` (scene points).
  enum Kind {
    FocusLost,
    FocusGained,
    Minimize,
    Restore,
    Close,
    Kill,
    Type,
    Return,
    Key,
    Resize,
    Wheel
  };
  double time = 0;
  Kind kind = FocusLost;
  std::string text;
  TSPoint point;
  TSSize size;
  float lines = 0;
  TSInputKey key = TSInputKey::Return;
};

/// A key by its script name: up, down, left, right, return, space, p, escape, tab, backspace,
/// f11.
std::optional<TSInputKey> TSInputKeyNamed(const std::string& name);

/// A whole replay: its touches and its other steps, each sorted by time.
struct TSInputScript {
  std::vector<TSScriptedTouch> touches;
  std::vector<TSLifecycleStep> lifecycle;
};

/// Reads lines "TIME down|move|up X Y" or "TIME cancel" (touches; "#" starts a comment),
/// "TIME focus-lost|focus-gained|minimize|restore|close|kill|return", "TIME key NAME", "TIME
/// type TEXT" (the rest of the line, spaces kept), "TIME resize W H" and "TIME wheel X Y LINES".
/// Steps come back sorted by time (stable). A line that does not parse is skipped and described
/// in `errors`.
TSInputScript TSParseInputScript(std::istream& in, std::vector<std::string>* errors);

/// Reads a script file; its faulty lines are reported on standard error. Nothing when the file
/// cannot be read (also reported).
std::optional<TSInputScript> TSLoadInputScript(const std::string& file);
