// Fuzz target: the simulator's script. Every line it accepts reads back the same from its own
// text, and a script short enough in scene time is run on a real game without harm.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "app/sim/script.h"
#include "app/sim/simulator.h"

namespace {

// Scene seconds a command may take at most: waits, time limits and drags at 8 points a frame.
double longestSceneTime(const TSSimCommand& command) {
  switch (command.kind) {
    case TSSimCommandKind::Wait:
      return command.numbers[0];
    case TSSimCommandKind::Until:
      return command.numbers.empty() ? 30 : command.numbers[0];
    case TSSimCommandKind::Drag:
      return std::fabs(command.numbers[1]) * 60 / 8 / 60;
    default:
      return 1.0 / 60;
  }
}

void checkLinesReadBack(const TSSimScript& script) {
  for (const TSSimCommand& command : script.commands) {
    std::string error;
    std::optional<TSSimCommand> again = TSParseSimLine(command.text, command.line, error);
    if (!again || again->kind != command.kind || again->numbers != command.numbers ||
        again->stateName != command.stateName) {
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::FILE* nowhere = std::fopen("/dev/null", "w");
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  TSSimScript script = TSParseSimScript(in);
  if (script.error) return 0;
  checkLinesReadBack(script);

  double sceneTime = 0;
  for (const TSSimCommand& command : script.commands) sceneTime += longestSceneTime(command);
  if (sceneTime > 3) return 0;

  auto simulator = std::make_shared<TSSimulator>(TSSimOptions{}, nowhere);
  if (simulator->setUp()) std::abort();
  simulator->startGame();
  simulator->runScript(script);
  return 0;
}
