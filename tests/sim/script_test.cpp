// The simulator's script lines and command line.
#include <gtest/gtest.h>

#include <sstream>

#include "app/sim/json_line.h"
#include "app/sim/options.h"
#include "app/sim/script.h"

// Script text and command line arguments are parsed into plain data, and JSON output lines are
// built from named fields, all without running a simulation. Both parsers return their result
// together with an optional error, which the tests check before they trust the commands or
// options. Commands keep the line number of the source text, with comments and blank lines
// counted, so a message can point at the right place.
TEST(SimScript, CommandsCommentsAndBlankLines) {
  std::istringstream text(
      "# a new game\n"
      "until Matching   # settle\n"
      "\n"
      "wait 0.5\n"
      "until Removing 2\n"
      "drag 0 -2\n"
      "doubletap 160 300\n"
      "board\n");
  const TSSimScript script = TSParseSimScript(text);
  ASSERT_FALSE(script.error) << *script.error;
  // Eight lines give six commands: the comment line and the blank one yield none.
  ASSERT_EQ(script.commands.size(), 6u);
  EXPECT_EQ(script.commands[0].kind, TSSimCommandKind::Until);
  EXPECT_EQ(script.commands[0].stateName, "Matching");
  // A limit left out stays absent here and is not filled with a default.
  EXPECT_TRUE(script.commands[0].numbers.empty());
  EXPECT_EQ(script.commands[0].line, 2);
  EXPECT_EQ(script.commands[2].numbers, (std::vector<double>{2}));
  EXPECT_EQ(script.commands[3].numbers, (std::vector<double>{0, -2}));
  EXPECT_EQ(script.commands[4].kind, TSSimCommandKind::DoubleTap);
  EXPECT_EQ(script.commands[5].line, 8);
}

TEST(SimScript, BadLinesAreNamedNotRun) {
  // Times must lie in 0 to 86400 and coordinates within 100000 either way. "nan" needs a case of
  // its own: comparisons with it are false, so a test for too small or too large would let it
  // through.
  const std::pair<const char*, const char*> cases[] = {
      {"jump 3", "unknown command"},
      {"wait", "takes 1"},
      {"wait soon", "not a number"},
      {"wait -1", "0 to 86400"},
      {"wait 1e300", "0 to 86400"},
      {"until Matching 90000", "0 to 86400"},
      {"tap 1e30 5", "within 100000"},
      {"move 5 -200000", "within 100000"},
      {"until Sleeping", "unknown state"},
      {"until", "needs a state"},
      {"tap 10", "takes 2"},
      {"drag 1.5 2", "whole number"},
      {"board now", "takes 0"},
      {"wait nan", "not a number"},
  };
  for (const auto& [line, message] : cases) {
    std::istringstream text(std::string("state\n") + line + "\nboard\n");
    const TSSimScript script = TSParseSimScript(text);
    ASSERT_TRUE(script.error) << line;
    EXPECT_NE(script.error->find("line 2"), std::string::npos) << *script.error;
    EXPECT_NE(script.error->find(message), std::string::npos) << *script.error;
  }
}

TEST(SimOptions, ReadsEveryOptionAndRefusesBadOnes) {
  // The script path is the one argument that follows no option name.
  const auto ok = TSParseSimOptions({"--device", "tablet", "--seed", "42", "--data-dir", "/tmp/x",
                                     "--saved-game", "1.2.3.4.", "--tutorial", "off", "run.txt"});
  ASSERT_FALSE(ok.error);
  EXPECT_TRUE(ok.options.tablet);
  EXPECT_EQ(ok.options.seed, 42u);
  EXPECT_EQ(ok.options.dataDir, "/tmp/x");
  EXPECT_EQ(ok.options.savedGame, "1.2.3.4.");
  EXPECT_FALSE(ok.options.tutorial);
  EXPECT_EQ(ok.options.scriptPath, "run.txt");
  const auto player = TSParseSimOptions({"--record", "g.rec", "--player-game", "ab:12:7"});
  ASSERT_FALSE(player.error);
  // The split is at the last colon, so "ab:12:7" gives "ab:12" and 7, and the text before it may
  // hold colons.
  EXPECT_EQ(player.options.playerGame, std::make_pair(std::string("ab:12"), 7u));

  // Some values are fine alone and fail in company: a second script path, or --autoplay 2 beside a
  // script. A bare --seed fails for want of its value.
  const std::vector<std::vector<std::string>> bad = {
      {"--device", "watch"},
      {"--seed", "-1"},
      {"--seed"},
      {"--autoplay", "0"},
      {"--tutorial", "yes"},
      {"--frobnicate"},
      {"a.txt", "b.txt"},
      {"--autoplay", "2", "a.txt"},
      {"--record", "g.rec", "--player-game", "ab"},
      {"--record", "g.rec", "--player-game", "ab:0"},
      {"--record", "g.rec", "--player-game", ":3"},
      {"--service", "http://127.0.0.1:1", "--data-dir", "d", "--player-game", "ab:1"},
  };
  for (const auto& args : bad) EXPECT_TRUE(TSParseSimOptions(args).error) << args[0];
}

TEST(SimOutput, JsonLinesEscapeTextAndKeepFieldOrder) {
  // Fields come out in the order they were added. The newline is escaped, which keeps the record
  // on one line, and 1.7f prints as 1.7, not as the longer digits it has once widened to double.
  const std::string line = TSJsonLine()
                               .add("t", 0.25)
                               .add("event", "say \"hi\"\n")
                               .add("tokens", std::vector<std::string>{"(N:G:?:0:0)"})
                               .add("values", std::vector<uint32_t>{110, 120})
                               .add("pitch", 1.7f)
                               .str();
  EXPECT_EQ(line,
            "{\"t\":0.25,\"event\":\"say \\\"hi\\\"\\n\",\"tokens\":[\"(N:G:?:0:0)\"],"
            "\"values\":[110,120],\"pitch\":1.7}");
}
