// Reading the simulator's script lines.
#include "app/sim/script.h"

#include <array>
#include <cmath>
#include <sstream>
#include <string_view>

#include "app/sim/decimal_text.h"
#include "platform/ui/controls.h"
#include "play/game_state_names.h"

namespace {

// Turns script text into a list of commands, line by line. A line loses its comment, is split at
// white space and is looked up in the command table, which gives its kind and how many numbers it
// takes; until and key are handled apart because a name follows their word. Range checks come
// after the conversion to numbers, so a returned command holds values within the bounds set here.
// The first bad line ends the script with an error that names it.
struct CommandSpec {
  std::string_view word;
  TSSimCommandKind kind;
  int numbers;  // numbers the command takes after its word
};

// The counts given for until and key are not consulted, since TSParseSimLine checks those two
// itself. The array size has to grow with a new entry.
constexpr std::array<CommandSpec, 15> kCommands{{
    {"wait", TSSimCommandKind::Wait, 1},
    {"until", TSSimCommandKind::Until, 0},
    {"forcespawn", TSSimCommandKind::ForceSpawn, 0},
    {"board", TSSimCommandKind::Board, 0},
    {"state", TSSimCommandKind::State, 0},
    {"touch", TSSimCommandKind::Touch, 2},
    {"move", TSSimCommandKind::Move, 2},
    {"release", TSSimCommandKind::Release, 0},
    {"tap", TSSimCommandKind::Tap, 2},
    {"doubletap", TSSimCommandKind::DoubleTap, 2},
    {"drag", TSSimCommandKind::Drag, 2},
    {"pause", TSSimCommandKind::Pause, 0},
    {"resume", TSSimCommandKind::Resume, 0},
    {"save", TSSimCommandKind::Save, 0},
    {"key", TSSimCommandKind::Key, 0},
}};

// Bounds of a drag: a row the board can name, and far more columns than any board is wide.
constexpr double kLastRow = 4294967295.0;
constexpr double kMostDragColumns = 1000000.0;
// A day of scene time, and points far beyond any scene: larger values would overflow the frame
// count or the slot arithmetic.
constexpr double kLongestWait = 86400.0;
constexpr double kFarthestPoint = 100000.0;

// Infinity and NaN are refused along with text that does not parse. NaN compares false with any
// bound, so the time and point checks below would let it through.
std::optional<double> readNumber(const std::string& word) {
  const auto value = TSParseDecimal(word);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::string lineError(int lineNumber, const std::string& message) {
  return "line " + std::to_string(lineNumber) + ": " + message;
}

}  // namespace

// Has three outcomes: a command, none with an empty error for a line without words, and none with
// an error text. A caller must look at the error to tell the last two apart.
std::optional<TSSimCommand> TSParseSimLine(const std::string& rawLine, int lineNumber,
                                           std::string& error) {
  error.clear();
  // Without a '#', find gives npos and substr keeps the whole line. The cut also works inside a
  // word: "tap 10 20#x" becomes "tap 10 20".
  const std::string line = rawLine.substr(0, rawLine.find('#'));
  std::istringstream words(line);
  std::vector<std::string> parts;
  for (std::string word; words >> word;) parts.push_back(word);
  if (parts.empty()) return std::nullopt;

  const CommandSpec* spec = nullptr;
  for (const auto& candidate : kCommands) {
    if (candidate.word == parts[0]) spec = &candidate;
  }
  if (!spec) {
    error = lineError(lineNumber, "unknown command '" + parts[0] + "'");
    return std::nullopt;
  }

  TSSimCommand command;
  command.kind = spec->kind;
  command.line = lineNumber;
  command.text = line;
  // Index of the first word to read as a number: 1 after a plain command word, 2 when a state or
  // key name comes between.
  size_t first = 1;
  if (spec->kind == TSSimCommandKind::Until) {
    if (parts.size() < 2 || parts.size() > 3) {
      error = lineError(lineNumber, "until needs a state and at most a time limit");
      return std::nullopt;
    }
    command.stateName = parts[1];
    if (!TSGameStateFromName(command.stateName)) {
      error = lineError(lineNumber, "unknown state '" + command.stateName + "'");
      return std::nullopt;
    }
    first = 2;
  } else if (spec->kind == TSSimCommandKind::Key) {
    if (parts.size() != 2 || !TSControlForName(parts[1])) {
      error =
          lineError(lineNumber, "key takes one of up, down, left, right, enter, space, p, escape");
      return std::nullopt;
    }
    command.keyName = parts[1];
    first = 2;
  } else if (parts.size() != 1 + static_cast<size_t>(spec->numbers)) {
    error = lineError(lineNumber, std::string(spec->word) + " takes " +
                                      std::to_string(spec->numbers) + " number(s)");
    return std::nullopt;
  }
  // The word counts were settled above, so point and drag commands leave this loop with exactly
  // two numbers, and the checks below may index both.
  for (size_t i = first; i < parts.size(); ++i) {
    auto number = readNumber(parts[i]);
    if (!number) {
      error = lineError(lineNumber, "'" + parts[i] + "' is not a number");
      return std::nullopt;
    }
    command.numbers.push_back(*number);
  }
  const bool needsNonNegative =
      spec->kind == TSSimCommandKind::Wait || spec->kind == TSSimCommandKind::Until;
  // The numbers are empty for an until without a time limit. Both ends of the range, 0 and 86400,
  // are accepted.
  if (needsNonNegative && !command.numbers.empty() &&
      (command.numbers[0] < 0 || command.numbers[0] > kLongestWait)) {
    error = lineError(lineNumber, "a time runs from 0 to 86400 seconds");
    return std::nullopt;
  }
  const bool takesPoint =
      spec->kind == TSSimCommandKind::Touch || spec->kind == TSSimCommandKind::Move ||
      spec->kind == TSSimCommandKind::Tap || spec->kind == TSSimCommandKind::DoubleTap;
  // Each coordinate is bounded by its size alone, so negative ones are allowed.
  if (takesPoint && (std::fabs(command.numbers[0]) > kFarthestPoint ||
                     std::fabs(command.numbers[1]) > kFarthestPoint)) {
    error = lineError(lineNumber, "a point lies within 100000 points of the scene");
    return std::nullopt;
  }
  // The row and the columns become 32-bit integers, and the drag a count of finger moves.
  if (spec->kind == TSSimCommandKind::Drag &&
      (command.numbers[0] < 0 || command.numbers[0] != std::floor(command.numbers[0]) ||
       command.numbers[0] > kLastRow || command.numbers[1] != std::floor(command.numbers[1]) ||
       std::fabs(command.numbers[1]) > kMostDragColumns)) {
    // The row may not be negative but the columns may: "drag 3 -2" passes, while "drag 3 2.5"
    // fails because floor gives 2.
    error = lineError(lineNumber, "drag takes a row number and a whole number of columns");
    return std::nullopt;
  }
  return command;
}

// Blank and comment lines are counted too, so the number in an error matches the line in the
// script. After an error, the commands before the bad line are still in the result.
TSSimScript TSParseSimScript(std::istream& in) {
  TSSimScript script;
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    std::string error;
    auto command = TSParseSimLine(line, lineNumber, error);
    // The error text decides, not the missing command, because a blank line gives no command
    // either.
    if (!error.empty()) {
      script.error = error;
      return script;
    }
    if (command) script.commands.push_back(*command);
  }
  return script;
}
