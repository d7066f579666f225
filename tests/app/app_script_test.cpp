// Replay scripts of the game program: touches go to the front end's parser, the lifecycle and
// keyboard lines are the application's, in time order.
#include <gtest/gtest.h>

#include <sstream>

#include "app/app_loop.h"

TEST(AppScript, SplitsTouchesFromLifecycleAndTyping) {
  std::istringstream in(
      "# a game that loses focus\n"
      "0.5 down 160 261\n"
      "0.55 up 160 261\n"
      "6.0 focus-lost\n"
      "1.0 type Ann Lee\n"
      "1.2 return\n"
      "7.0 kill\n"
      "5.0 wobble\n");
  std::vector<TSScriptedTouch> touches;
  std::vector<TSLifecycleStep> steps;
  std::vector<std::string> errors;
  TSParseAppScript(in, &touches, &steps, &errors);
  ASSERT_EQ(touches.size(), 2u);
  EXPECT_EQ(touches[0].phase, TSScriptedTouch::Down);
  EXPECT_EQ(touches[1].point, TSPoint(160, 261));
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0].kind, TSLifecycleStep::Type);
  EXPECT_EQ(steps[0].text, "Ann Lee");  // the rest of the line, spaces kept
  EXPECT_EQ(steps[1].kind, TSLifecycleStep::Return);
  EXPECT_EQ(steps[2].kind, TSLifecycleStep::FocusLost);
  EXPECT_DOUBLE_EQ(steps[2].time, 6.0);
  EXPECT_EQ(steps[3].kind, TSLifecycleStep::Kill);
  EXPECT_EQ(errors.size(), 1u);  // the unknown line is reported, not acted on
}
