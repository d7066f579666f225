// The simulator's script refuses numbers that its commands could not turn into rows, columns and
// finger moves (the fuzzer's finds), and keeps accepting every drag a board can hold.
#include <gtest/gtest.h>

#include <string>

#include "app/sim/script.h"

namespace {

struct ScriptLine {
  const char* text;
  bool accepted;
};

class SimScriptBounds : public testing::TestWithParam<ScriptLine> {};

}  // namespace

TEST_P(SimScriptBounds, AcceptsExactlyTheDragsThatFit) {
  std::string error;
  std::optional<TSSimCommand> command = TSParseSimLine(GetParam().text, 1, error);
  EXPECT_EQ(command.has_value(), GetParam().accepted) << GetParam().text;
  EXPECT_EQ(error.empty(), GetParam().accepted) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Drags, SimScriptBounds,
    testing::Values(ScriptLine{"drag 0 3", true}, ScriptLine{"drag 11 -6", true},
                    ScriptLine{"drag 4294967295 1", true}, ScriptLine{"drag 0 1000000", true},
                    ScriptLine{"drag 4294967296 1", false},
                    ScriptLine{"drag 1888888888888888888888 4", false},
                    ScriptLine{"drag 0 1000001", false}, ScriptLine{"drag 0 -3000000000", false},
                    ScriptLine{"drag 0 1e300", false}));
