// The simulator's script: one command per line, `#` starts a comment.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

/// What a script line asks for.
enum class TSSimCommandKind {
  Wait,        // wait SECONDS
  Until,       // until STATE [SECONDS]
  ForceSpawn,  // forcespawn
  Board,       // board
  State,       // state
  Touch,       // touch X Y
  Move,        // move X Y
  Release,     // release
  Tap,         // tap X Y
  DoubleTap,   // doubletap X Y
  Drag,        // drag ROW COLUMNS
  Pause,       // pause
  Resume,      // resume
  Save,        // save
  Key,         // key NAME (up, down, left, right, enter, space, p, escape)
};

/// One parsed command with its numbers and the script line it came from.
struct TSSimCommand {
  TSSimCommandKind kind = TSSimCommandKind::Wait;
  std::vector<double> numbers;
  std::string stateName;  // for until
  std::string keyName;    // for key
  int line = 0;
  std::string text;  // the line as written, without its comment
};

/// A script, or the first error found in it.
struct TSSimScript {
  std::vector<TSSimCommand> commands;
  std::optional<std::string> error;  // "line N: ..." when a line is bad
};

/// Parses one line; none for a blank or comment line; an error text for a bad line.
std::optional<TSSimCommand> TSParseSimLine(const std::string& line, int lineNumber,
                                           std::string& error);

/// Parses a whole script, stopping at the first bad line.
TSSimScript TSParseSimScript(std::istream& in);
