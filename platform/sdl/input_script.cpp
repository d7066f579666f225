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

}  // namespace

std::vector<TSScriptedTouch> TSParseInputScript(std::istream& in,
                                                std::vector<std::string>* errors) {
  std::vector<TSScriptedTouch> steps;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string phaseWord;
    TSScriptedTouch step;
    if (!(words >> step.time)) {
      if (!words.eof() || !line.empty()) {
        std::string rest;
        if (std::istringstream(line) >> rest && errors) {
          errors->push_back("line " + std::to_string(number) + ": expected a time");
        }
      }
      continue;
    }
    bool ok = std::isfinite(step.time) && step.time >= 0 && (words >> phaseWord) &&
              parsePhase(phaseWord, &step.phase);
    if (ok && step.phase != TSScriptedTouch::Cancel) {
      ok = static_cast<bool>(words >> step.point.x >> step.point.y) &&
           std::isfinite(step.point.x) && std::isfinite(step.point.y);
    }
    std::string extra;
    if (ok && (words >> extra)) ok = false;
    if (!ok) {
      if (errors)
        errors->push_back("line " + std::to_string(number) + ": cannot read \"" + line + "\"");
      continue;
    }
    steps.push_back(step);
  }
  std::stable_sort(steps.begin(), steps.end(),
                   [](const auto& a, const auto& b) { return a.time < b.time; });
  return steps;
}
