// The frame loop runs one frame per call: the replay's steps reach the client as input events
// before the client advances and draws; a frame count ends the run; a kill ends it at once;
// frames that would show the picture already shown are not drawn.
#include "platform/sdl/frame_loop.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/main_queue.h"
#include "platform/assets/asset_image_provider.h"

namespace {

// Runs the frame loop on a hidden window and records each call it makes on its client. Recorder
// turns input, advance, draw and the end of the run into log lines, so the order inside a frame
// can be compared as a list. A Close event sets its quit flag, which the loop reads back through
// wantsToQuit. The fixture opens the window first because the renderer is built from it, and each
// test then drives the loop one runFrame at a time with a short script.
class Recorder : public TSFrameClient {
 public:
  void handleInput(const TSInputEvent& e) override {
    log.push_back("input " + std::to_string(e.kind) + " " +
                  std::to_string(static_cast<int>(e.point.x)) + " " + e.text);
    if (e.kind == TSInputEvent::Close) quit = true;
  }
  void advance(double time, double dt) override {
    // Logs times in sixtieths of a second. Adding 0.5 before the cast rounds to the nearest: 2/60
    // s may come out as 1.9999 frames and would otherwise be logged as 1.
    log.push_back("advance " + std::to_string(static_cast<int>(time * 60 + 0.5)) + " " +
                  std::to_string(static_cast<int>(dt * 60 + 0.5)));
  }
  void draw() override { log.push_back("draw"); }
  void runEnded() override { log.push_back("ended"); }
  bool wantsToQuit() const override { return quit; }
  std::vector<std::string> log;
  bool quit = false;
};

class FrameLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TSWindowOptions options;
    options.hidden = true;
    options.softwareRenderer = true;
    std::string error;
    window_ = TSWindow::open(options, &error);
    // A fatal failure leaves SetUp here, so the renderer is not built from a null window.
    ASSERT_TRUE(window_) << error;
    renderer_ = std::make_unique<TSSceneRenderer>(window_->sdlRenderer(), window_->pixelsPerPoint(),
                                                  nullptr, std::make_shared<TSFontLibrary>());
  }
  TSInputScript script(const std::string& text) {
    std::istringstream in(text);
    // No error list is passed, so a mistyped line in a test's script vanishes without a message.
    return TSParseInputScript(in, nullptr);
  }
  // Declared before the renderer so that it is destroyed after it; the renderer draws through this
  // window's SDL renderer.
  std::unique_ptr<TSWindow> window_;
  std::unique_ptr<TSSceneRenderer> renderer_;
  Recorder client_;
};

TEST_F(FrameLoopTest, EachCallRunsOneFrameWithTheStepsDueByThen) {
  TSRunOptions options;
  options.frames = 3;
  TSFrameLoop loop(*window_, *renderer_, client_, options);
  // Frames fall at 0, 0.0167 and 0.0333 s, so all three steps become due in the third.
  loop.setScript(script("0.02 down 10 20\n0.02 type hi\n0.03 up 11 20\n"));
  EXPECT_TRUE(loop.runFrame());
  EXPECT_EQ(client_.log, (std::vector<std::string>{"advance 0 0", "draw"}));
  client_.log.clear();
  EXPECT_TRUE(loop.runFrame());  // 1/60 s: nothing due yet
  EXPECT_EQ(client_.log, (std::vector<std::string>{"advance 1 1", "draw"}));
  client_.log.clear();
  EXPECT_FALSE(loop.runFrame());  // 2/60 s, the last frame: typing first, then touches
  EXPECT_EQ(client_.log,
            (std::vector<std::string>{"input " + std::to_string(TSInputEvent::Text) + " 0 hi",
                                      "input " + std::to_string(TSInputEvent::TouchDown) + " 10 ",
                                      "input " + std::to_string(TSInputEvent::TouchUp) + " 11 ",
                                      "advance 2 1", "draw", "ended"}));
  EXPECT_FALSE(loop.runFrame());
  EXPECT_EQ(client_.log.size(), 6u);  // an ended loop runs nothing
  EXPECT_EQ(loop.exitCode(), 0);
}

// However slow the answer, a counted run's next frame has it, and its clock is its frames'.
TEST_F(FrameLoopTest, ACountedRunWaitsForTheAnswerUnderWayAndItsClockFollowsItsFrames) {
  TSRunOptions options;
  options.frames = 3;
  TSFrameLoop loop(*window_, *renderer_, client_, options);
  auto clock = std::make_shared<TSManualClock>(0, 1000);
  loop.setFrameClock(clock);
  EXPECT_TRUE(loop.runFrame());
  TSMainQueue::shared().expect();
  std::thread service([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    TSMainQueue::shared().postExpected([this] { client_.log.push_back("answer"); });
  });
  client_.log.clear();
  EXPECT_TRUE(loop.runFrame());
  service.join();
  EXPECT_EQ(client_.log, (std::vector<std::string>{"answer", "advance 1 1", "draw"}));
  EXPECT_DOUBLE_EQ(clock->now(), 1.0 / 60);
  EXPECT_DOUBLE_EQ(clock->timeIntervalSinceReferenceDate(), 1000 + 1.0 / 60);
}

TEST_F(FrameLoopTest, AKillStopsBeforeTheFrameAndAClientsQuitAfterIt) {
  TSRunOptions options;
  options.frames = 100;
  {
    TSFrameLoop loop(*window_, *renderer_, client_, options);
    loop.setScript(script("0.02 kill\n"));
    int frames = 0;
    while (loop.runFrame()) ++frames;
    // The frames at 0 and 1/60 s run. The next one, at 2/60 s, is past 0.02, so the kill stops it
    // before it advances, and no "ended" is logged.
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(client_.log.back(), "draw");
  }
  client_.log.clear();
  TSFrameLoop loop(*window_, *renderer_, client_, options);
  loop.setScript(script("0 close\n"));
  EXPECT_FALSE(loop.runFrame());  // the frame of the close still advances and draws
  // The three entries are the close input, the advance and the draw. Unlike a run that reaches its
  // frame count, this one logs no "ended".
  EXPECT_EQ(client_.log.size(), 3u);
  EXPECT_EQ(client_.log.back(), "draw");
}

// A client still but for one change due at a time, as a screen with a delayed call is.
class StillClient : public Recorder {
 public:
  void advance(double time, double dt) override {
    Recorder::advance(time, dt);
    now = time;
    lastDt = dt;
    if (now >= due) due = std::numeric_limits<double>::infinity();
  }
  void draw() override { drawn.push_back(static_cast<int>(now * 60 + 0.5)); }
  double secondsUntilChange() const override { return due - now; }
  double due = std::numeric_limits<double>::infinity();
  double now = 0;
  double lastDt = 0;
  std::vector<int> drawn;  // the frames drawn
};

TEST_F(FrameLoopTest, AStillScreenDrawsOnlyItsFirstFrameInputChangesDueAndTheLast) {
  constexpr double kNever = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    std::string script;
    double due;
    std::vector<int> drawn;
  };
  const Case cases[] = {
      {"nothing happens", "", kNever, {0, 7}},
      {"a touch in frame 3", "0.045 down 10 20\n", kNever, {0, 3, 7}},
      {"a change due in frame 4", "", 4 * (1.0 / 60), {0, 4, 7}},
      {"a change due between frames 4 and 5", "", 4.5 * (1.0 / 60), {0, 5, 7}},
  };
  for (const Case& c : cases) {
    StillClient client;
    client.due = c.due;
    TSRunOptions options;
    options.frames = 8;
    TSFrameLoop loop(*window_, *renderer_, client, options);
    loop.setScript(script(c.script));
    while (loop.runFrame()) {
    }
    EXPECT_EQ(client.drawn, c.drawn) << c.name;
    EXPECT_EQ(client.log.back(), "ended") << c.name;
  }
}

// A browser page slows its frames by what the loop says of a still screen, and tells it when a
// frame follows such a wait, so that the wait's time reaches the timers whole.
TEST_F(FrameLoopTest, AStillScreenSaysHowLongItStaysAndAWaitThroughItCountsWhole) {
  StillClient client;
  client.due = 1.0;
  TSFrameLoop loop(*window_, *renderer_, client, TSRunOptions{});
  loop.setScript(script("30 down 10 20\n"));
  ASSERT_TRUE(loop.runFrame());
  EXPECT_EQ(loop.secondsStill(), 0) << "the first frame is drawn";
  ASSERT_TRUE(loop.runFrame());
  EXPECT_GT(loop.secondsStill(), 0.5);
  EXPECT_LE(loop.secondsStill(), 1.0) << "no later than the change due";

  SDL_Delay(150);
  ASSERT_TRUE(loop.runFrame());
  EXPECT_LE(client.lastDt, 0.1) << "an unannounced gap is a stall, not time";
  loop.followsWaitWhileStill();
  SDL_Delay(150);
  ASSERT_TRUE(loop.runFrame());
  EXPECT_GE(client.lastDt, 0.15);

  client.due = std::numeric_limits<double>::infinity();
  ASSERT_TRUE(loop.runFrame());
  ASSERT_TRUE(loop.runFrame());
  EXPECT_LE(loop.secondsStill(), 30) << "the script's next step bounds it";
  EXPECT_GT(loop.secondsStill(), 29);
}

}  // namespace
