// Scene timers and the order of a frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action.h"
#include "frame_driver.h"

namespace {

// Drives scenes frame by frame and records when timers, actions and hooks run. Timers advance with
// the frames of the view, not with real time, so counting frames gives exact firing points. Tests
// that use the driver first run the frame at time 0, then schedule. Callbacks append to a list
// that shows both order and count.
TEST(SceneTimerTest, TimersFireByEndTimeAndInSchedulingOrderWhenTheyEndTogether) {
  FrameDriver driver;
  TSScene& scene = driver.scene();
  std::vector<std::string> fired;
  driver.run();
  scene.runAfter(0.25, [&] { fired.push_back("late"); });
  scene.runAfter(0.15, [&] { fired.push_back("first of two"); });
  scene.runAfter(0.15, [&] { fired.push_back("second of two"); });
  driver.run(6);  // 0.1 s
  // Scheduled 0.1 s later, yet ending with the two above: it comes after them.
  scene.runAfter(0.05, [&] { fired.push_back("third, scheduled later"); });
  // Scheduled last but due first: it has fired by 8/60 s, before the 0.15 s timers.
  scene.runAfter(0.01, [&] { fired.push_back("early"); });
  driver.run(2);
  EXPECT_EQ(fired, std::vector<std::string>{"early"});
  driver.run(2);  // both pairs end 0.15 s after the first pass
  EXPECT_EQ(fired, (std::vector<std::string>{"early", "first of two", "second of two",
                                             "third, scheduled later"}));
  // This reaches frame time 15/60 = 0.25 s, yet "late" is still waiting: counted from the first
  // pass after scheduling, at 1/60 s, it ends at 16/60 s.
  driver.run(5);
  EXPECT_EQ(fired.size(), 4u);
  driver.run(1);  // 0.25 s
  EXPECT_EQ(fired.back(), "late");
  driver.run(60);
  EXPECT_EQ(fired.size(), 5u);  // each fires once
}

TEST(SceneTimerTest, ALongFrameFiresEveryDueTimerInEndTimeOrder) {
  FrameDriver driver;
  std::vector<int> fired;
  driver.run();
  driver.scene().runAfter(0.3, [&] { fired.push_back(3); });
  driver.scene().runAfter(0.1, [&] { fired.push_back(1); });
  driver.scene().runAfter(0.2, [&] { fired.push_back(2); });
  driver.run();
  // One jump to 5 s makes the three timers due in the same pass, so they must be sorted by end
  // time, not by the order they were scheduled in.
  driver.view().advanceFrame(5.0);
  EXPECT_EQ(fired, (std::vector<int>{1, 2, 3}));
}

TEST(SceneTimerTest, AZeroDelayFiresOnTheNextActionPassEvenFromATimer) {
  FrameDriver driver;
  TSScene& scene = driver.scene();
  std::vector<int> fired;
  driver.run();
  scene.runAfter(0, [&] {
    fired.push_back(driver.frames());
    scene.runAfter(0, [&] { fired.push_back(driver.frames()); });
  });
  EXPECT_TRUE(fired.empty());
  driver.run();
  driver.run();
  // The driver raises its count before it enters a frame, so the second frame reads 2. The timer
  // set from inside the callback waits for the third instead of running in the same pass.
  EXPECT_EQ(fired, (std::vector<int>{2, 3}));
}

TEST(SceneTimerTest, TimersRunOnlyWhileTheViewRuns) {
  FrameDriver driver;
  bool fired = false;
  driver.run();
  driver.scene().runAfter(0.5, [&] { fired = true; });
  driver.view().setPaused(true);
  // Two seconds of paused frames would be ample for a 0.5 s timer if they counted.
  driver.run(120);
  EXPECT_FALSE(fired);
  driver.view().setPaused(false);
  // 30 frames therefore add 29/60 s, and the next one brings the total to 30/60 = 0.5 s.
  driver.run(30);  // the first frame after the pause counts no time
  EXPECT_FALSE(fired);
  driver.run();
  EXPECT_TRUE(fired);
}

// Records the hooks of a frame, with what the action pass and physics have done by then.
class RecordingScene : public TSScene {
 public:
  RecordingScene() : TSScene({100, 100}) {}
  void update(double t) override { log.push_back("update " + std::to_string(t)); }
  void didSimulatePhysics() override { log.push_back("after physics"); }
  void didMoveToView(TSSceneView&) override { log.push_back("moved to view"); }
  void willMoveFromView(TSSceneView&) override { log.push_back("moving from view"); }
  std::vector<std::string> log;
};

TEST(SceneTimerTest, AFrameRunsUpdateThenActionsAndTimersThenPhysics) {
  auto scene = std::shared_ptr<RecordingScene>(new RecordingScene());
  TSSceneView view;
  view.presentScene(scene);
  scene->runAfter(0, [&] { scene->log.push_back("timer"); });
  scene->runAction(TSAction::runBlock([&] { scene->log.push_back("action"); }));
  view.advanceFrame(1.0);
  // Presenting another scene makes the first one leave the view, which adds the last entry of the
  // log and clears its view().
  view.presentScene(TSScene::sceneWithSize({1, 1}));
  EXPECT_EQ(scene->log, (std::vector<std::string>{"moved to view", "update 1.000000", "timer",
                                                  "action", "after physics", "moving from view"}));
  EXPECT_EQ(scene->view(), nullptr);
}

}  // namespace
