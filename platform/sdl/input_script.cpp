// Timed input read from a text file.
#include "platform/sdl/input_script.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// An unknown word leaves the phase untouched and makes the whole step fail.
bool parsePhase(const std::string& word, TSScriptedTouch::Phase* phase) {
  if (word == "down")
    *phase = TSScriptedTouch::Down;
  else if (word == "move")
    *phase = TSScriptedTouch::Move;
  else if (word == "up")
    *phase = TSScriptedTouch::Up;
  else if (word == "cancel")
    *phase = TSScriptedTouch::Cancel;
  else
    return false;
  return true;
}

// One line without its comment; false when it is not a step.
bool parseStep(const std::string& line, TSScriptedTouch* step) {
  // For example, "1.5 down 100 200" gives time 1.5, phase Down and point (100, 200).
  std::istringstream words(line);
  std::string phaseWord;
  // The time and the phase are read before any coordinates, as the phase decides whether a point
  // follows. A touch time must be finite and not negative; a NaN would leave the later sort
  // without a valid order.
  if (!(words >> step->time >> phaseWord) || !std::isfinite(step->time) || step->time < 0 ||
      !parsePhase(phaseWord, &step->phase)) {
    return false;
  }
  // A cancel has no point, so none is read and the step keeps its default one.
  if (step->phase != TSScriptedTouch::Cancel &&
      (!(words >> step->point.x >> step->point.y) || !std::isfinite(step->point.x) ||
       !std::isfinite(step->point.y))) {
    return false;
  }
  // A word left over refuses the line: "2 cancel 10 10" fails here, with "10" as the extra word.
  std::string extra;
  return !(words >> extra);
}

// A whole line that is a lifecycle or typing step; typed text may hold "#".
bool parseLifecycle(const std::string& line, TSLifecycleStep* step) {
  std::istringstream words(line);
  std::string what;
  // On false the step may be partly filled, so the caller must discard it.
  if (!(words >> step->time >> what)) return false;
  if (what == "type") {
    step->kind = TSLifecycleStep::Type;
    // Blanks between "type" and the text are skipped, while those inside the text or at its end
    // stay. With nothing after "type", the step is still accepted and its text is empty.
    std::getline(words >> std::ws, step->text);
    return true;
  }
  std::string extra;
  if (what == "resize") {
    step->kind = TSLifecycleStep::Resize;
    // Width and height must each lie in 1 to 16384. The check for an extra word comes last because
    // it reads on from where the numbers ended.
    return words >> step->size.width >> step->size.height && step->size.width >= 1 &&
           step->size.height >= 1 && step->size.width <= 16384 && step->size.height <= 16384 &&
           !(words >> extra);
  }
  if (what == "wheel") {
    step->kind = TSLifecycleStep::Wheel;
    return words >> step->point.x >> step->point.y >> step->lines && std::isfinite(step->point.x) &&
           std::isfinite(step->point.y) && std::isfinite(step->lines) && !(words >> extra);
  }
  if (what == "key") {
    std::string name;
    // Exactly one name must follow, so a second word refuses the line.
    if (!(words >> name) || (words >> extra)) return false;
    const auto key = TSInputKeyNamed(name);
    if (!key) return false;
    step->kind = TSLifecycleStep::Key;
    step->key = *key;
    return true;
  }
  const std::pair<const char*, TSLifecycleStep::Kind> names[] = {
      {"focus-lost", TSLifecycleStep::FocusLost}, {"focus-gained", TSLifecycleStep::FocusGained},
      {"minimize", TSLifecycleStep::Minimize},    {"restore", TSLifecycleStep::Restore},
      {"close", TSLifecycleStep::Close},          {"kill", TSLifecycleStep::Kill},
      {"return", TSLifecycleStep::Return}};
  for (const auto& [name, kind] : names) {
    if (what == name) {
      step->kind = kind;
      return true;
    }
  }
  return false;
}

}  // namespace

// The match is exact and case-sensitive: "p" is a key, "P" gives nothing.
std::optional<TSInputKey> TSInputKeyNamed(const std::string& name) {
  const std::pair<const char*, TSInputKey> names[] = {
      {"up", TSInputKey::Up},         {"down", TSInputKey::Down},
      {"left", TSInputKey::Left},     {"right", TSInputKey::Right},
      {"return", TSInputKey::Return}, {"space", TSInputKey::Space},
      {"p", TSInputKey::P},           {"escape", TSInputKey::Escape},
      {"tab", TSInputKey::Tab},       {"backspace", TSInputKey::Backspace},
      {"f11", TSInputKey::F11}};
  for (const auto& [word, key] : names)
    if (name == word) return key;
  return std::nullopt;
}

TSInputScript TSParseInputScript(std::istream& in, std::vector<std::string>* errors) {
  TSInputScript script;
  std::string line;
  // Blank and comment lines are counted too, so the number in a message is the line's place in the
  // file.
  for (int number = 1; std::getline(in, line); ++number) {
    // A fresh step for each line keeps values of a half-read line out of the next one.
    TSLifecycleStep lifecycle;
    // Tried on the uncut line, before "#" is taken as a comment, so that "3 type a#b" keeps its
    // whole text.
    if (parseLifecycle(line, &lifecycle)) {
      script.lifecycle.push_back(lifecycle);
      continue;
    }
    // Without a "#", find gives npos and substr keeps the whole line.
    line = line.substr(0, line.find('#'));
    // The "\r" lets an empty line with Windows line endings pass as blank.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    TSScriptedTouch step;
    if (parseStep(line, &step)) {
      script.touches.push_back(step);
    } else if (errors) {
      errors->push_back("line " + std::to_string(number) + ": cannot read \"" + line + "\"");
    }
  }
  // Steps at equal times keep their file order, so a down and an up both at 1 stay in that
  // sequence. This holds within each list only; the order between a touch and a lifecycle step is
  // not recorded.
  const auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
  std::stable_sort(script.touches.begin(), script.touches.end(), byTime);
  std::stable_sort(script.lifecycle.begin(), script.lifecycle.end(), byTime);
  return script;
}

// Only a file that cannot be opened gives nothing. Faulty lines are reported and the remaining
// steps still returned, even if there are none.
std::optional<TSInputScript> TSLoadInputScript(const std::string& file) {
  std::ifstream in(file);
  if (!in) {
    std::fprintf(stderr, "tessilo: cannot read %s\n", file.c_str());
    return std::nullopt;
  }
  std::vector<std::string> errors;
  TSInputScript script = TSParseInputScript(in, &errors);
  for (const auto& e : errors) std::fprintf(stderr, "tessilo: %s: %s\n", file.c_str(), e.c_str());
  return script;
}
