// Timed touches read from a text file.
#include "platform/sdl/input_script.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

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
  std::istringstream words(line);
  std::string phaseWord;
  if (!(words >> step->time >> phaseWord) || !std::isfinite(step->time) || step->time < 0 ||
      !parsePhase(phaseWord, &step->phase)) {
    return false;
  }
  if (step->phase != TSScriptedTouch::Cancel &&
      (!(words >> step->point.x >> step->point.y) || !std::isfinite(step->point.x) ||
       !std::isfinite(step->point.y))) {
    return false;
  }
  std::string extra;
  return !(words >> extra);
}

}  // namespace

std::vector<TSScriptedTouch> TSParseInputScript(std::istream& in,
                                                std::vector<std::string>* errors) {
  std::vector<TSScriptedTouch> steps;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    line = line.substr(0, line.find('#'));
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    TSScriptedTouch step;
    if (parseStep(line, &step)) {
      steps.push_back(step);
    } else if (errors) {
      errors->push_back("line " + std::to_string(number) + ": cannot read \"" + line + "\"");
    }
  }
  std::stable_sort(steps.begin(), steps.end(),
                   [](const auto& a, const auto& b) { return a.time < b.time; });
  return steps;
}
