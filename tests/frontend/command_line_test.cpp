// The game program's command line and the replay script format.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/sdl/input_script.h"
#include "platform/sdl/run_options.h"

namespace {

// Gives every option at once, so the test also shows that flags with a value and the bare flag can
// be mixed in one list.
TEST(RunOptions, ReadsEveryOption) {
  std::string error;
  auto options = TSParseRunOptions({"--device", "tablet", "--screenshot", "out.png", "--frames",
                                    "90", "--input", "taps.txt", "--scale", "1", "--software"},
                                   &error);
  // Stops here with the parser's message, since the lines below dereference the result.
  ASSERT_TRUE(options) << error;
  EXPECT_TRUE(options->tablet);
  EXPECT_EQ(options->screenshot, "out.png");
  EXPECT_EQ(options->frames, 90);
  EXPECT_EQ(options->input, "taps.txt");
  EXPECT_EQ(options->pixelsPerPoint, 1);
  EXPECT_TRUE(options->softwareRenderer);
  EXPECT_TRUE(options->drawStillFrames);  // a counted run keeps the pace drawing gives it

  // An empty command line is valid. A frame count of 0 stands for no count given, which is why an
  // explicit 0 can be refused below.
  auto defaults = TSParseRunOptions({}, &error);
  ASSERT_TRUE(defaults);
  EXPECT_FALSE(defaults->tablet);
  EXPECT_EQ(defaults->frames, 0);
  EXPECT_FALSE(defaults->screenshot);
  EXPECT_FALSE(defaults->drawStillFrames);
}

TEST(RunOptions, AScreenshotWithoutAFrameCountIsOfTheFirstFrame) {
  // The frame count comes out as 1 though no --frames was given. No error text is asked for, so
  // the pointer is null.
  auto options = TSParseRunOptions({"--screenshot", "a.png"}, nullptr);
  ASSERT_TRUE(options);
  EXPECT_EQ(options->frames, 1);
}

TEST(RunOptions, RejectsWhatItCannotRead) {
  // Three ways to be refused: an option whose value is missing, a value outside what it takes (a
  // count must be a whole number above zero, so 12x fails rather than being read as 12), and an
  // unknown option.
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"},          {"--frames", "0"}, {"--frames", "12x"},
      {"--frames", "-3"},    {"--screenshot"},  {"--scale", "3"},
      {"--device", "watch"}, {"--device"},      {"--fullscreen"},
  };
  for (const auto& args : bad) {
    std::string error;
    EXPECT_FALSE(TSParseRunOptions(args, &error)) << args[0];
    // A refusal has to come with a message.
    EXPECT_FALSE(error.empty()) << args[0];
  }
}

TEST(InputScript, ReadsStepsInTimeOrderAndSkipsBadLines) {
  std::istringstream text(
      "# a drag across row 2\n"
      "0.50 down 40 80\n"
      "0.60 move 100.5 80\n"
      "\n"
      "0.55 move 70 80   # out of order: sorted\n"
      "0.70 up 100.5 80\n"
      "0.80 cancel\n"
      "0.90 down 1\n"
      "soon down 1 2\n"
      "1.0 jump 1 2\n"
      "-1 down 1 2\n"
      "1.1 up 1 2 3\n");
  std::vector<std::string> errors;
  const auto steps = TSParseInputScript(text, &errors).touches;
  // The 0.55 move was written after the 0.60 one and comes out before it. A cancel carries no
  // place, so its point stays 0,0.
  const std::vector<TSScriptedTouch> expected = {
      {0.50, TSScriptedTouch::Down, {40, 80}},    {0.55, TSScriptedTouch::Move, {70, 80}},
      {0.60, TSScriptedTouch::Move, {100.5, 80}}, {0.70, TSScriptedTouch::Up, {100.5, 80}},
      {0.80, TSScriptedTouch::Cancel, {0, 0}},
  };
  EXPECT_EQ(steps, expected);
  // The five are a down without its y, a time that is no number, an unknown verb, a negative time
  // and an up with a number too many. The comment line and the blank line are not errors.
  EXPECT_EQ(errors.size(), 5u);
}

TEST(InputScript, SplitsTouchesFromLifecycleAndTyping) {
  std::istringstream in(
      "# a game that loses focus\n"
      "0.5 down 160 261\n"
      "0.55 up 160 261\n"
      "6.0 focus-lost\n"
      "1.0 type Ann Lee\n"
      "1.2 return\n"
      "7.0 kill\n"
      "8.0 resize 640 568\n"
      "8.5 wheel 160 200 -3.5\n"
      "9.0 resize 0 568\n"
      "9.0 wheel 160 x 1\n"
      "5.0 wobble\n");
  std::vector<std::string> errors;
  const auto [touches, steps] = TSParseInputScript(in, &errors);
  ASSERT_EQ(touches.size(), 2u);
  EXPECT_EQ(touches[0].phase, TSScriptedTouch::Down);
  EXPECT_EQ(touches[1].point, TSPoint(160, 261));
  // Steps are sorted by time apart from the touches: the typing at 1.0 comes first though the
  // script has it after the focus loss at 6.0.
  ASSERT_EQ(steps.size(), 6u);
  EXPECT_EQ(steps[0].kind, TSLifecycleStep::Type);
  EXPECT_EQ(steps[0].text, "Ann Lee");  // the rest of the line, spaces kept
  EXPECT_EQ(steps[1].kind, TSLifecycleStep::Return);
  EXPECT_EQ(steps[2].kind, TSLifecycleStep::FocusLost);
  EXPECT_DOUBLE_EQ(steps[2].time, 6.0);
  EXPECT_EQ(steps[3].kind, TSLifecycleStep::Kill);
  EXPECT_EQ(steps[4].kind, TSLifecycleStep::Resize);
  EXPECT_EQ(steps[4].size, TSSizeMake(640, 568));
  EXPECT_EQ(steps[5].kind, TSLifecycleStep::Wheel);
  EXPECT_EQ(steps[5].point, TSPoint(160, 200));
  EXPECT_EQ(steps[5].lines, -3.5f);
  // The three are the resize to a width of 0, the wheel whose y is a letter and the unknown verb.
  EXPECT_EQ(errors.size(), 3u);  // unknown or malformed lines are reported, not acted on
}

}  // namespace
