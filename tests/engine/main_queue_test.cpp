// The main queue and the atlas preload that delivers through it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/main_queue.h"
#include "engine/texture.h"
#include "engine/texture_atlas.h"

namespace {

// Checks that posted work waits until a thread turns the queue, and that an atlas preload reports
// back the same way. The first two tests build their own TSMainQueue. The preload test goes
// through the shared queue, the shared image provider and the texture cache, so it sets the last
// two up first and clears them at the end.
TEST(MainQueueTest, RunsWorkPostedFromOtherThreadsInOrderOnTheCallingThread) {
  TSMainQueue queue;
  std::vector<int> ran;
  std::thread worker([&] {
    for (int i = 0; i < 3; ++i) queue.post([&ran, i] { ran.push_back(i); });
  });
  worker.join();
  // The outer work counts in the first turn, 3 + 1 = 4; the work it posts is left for the second.
  // The join above fixes the order of the four.
  queue.post([&] { queue.post([&] { ran.push_back(99); }); });
  EXPECT_EQ(queue.runPending(), 4);
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));  // work posted by work waits for the next turn
  EXPECT_EQ(queue.runPending(), 1);
  EXPECT_EQ(ran.back(), 99);
}

TEST(MainQueueTest, RunUntilTurnsTheLoopUntilTheAnswerArrivesOrTimesOut) {
  TSMainQueue queue;
  bool answered = false;
  std::thread service([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    queue.post([&] { answered = true; });
  });
  EXPECT_TRUE(queue.runUntil([&] { return answered; }, 5.0));
  service.join();
  EXPECT_FALSE(queue.runUntil([] { return false; }, 0.05));
}

// A counted run's frame waits for the answers announced to it: the wait ends once they are all
// queued, fails while one is still to come, and ends when a dropped one is taken back.
TEST(MainQueueTest, WaitingForAnnouncedWorkEndsOnceAllOfItIsQueued) {
  TSMainQueue queue;
  EXPECT_TRUE(queue.waitForExpected(0));
  queue.expect();
  queue.expect();
  std::thread service([&] {
    for (int i = 0; i < 2; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      queue.postExpected([] {});
    }
  });
  EXPECT_TRUE(queue.waitForExpected(30.0));
  EXPECT_EQ(queue.runPending(), 2);
  service.join();
  queue.expect();
  EXPECT_FALSE(queue.waitForExpected(0.05));
  queue.forgetExpected(1);
  EXPECT_TRUE(queue.waitForExpected(0));
}

TEST(TextureAtlasTest, PreloadMakesTheAtlasTexturesAndCompletesOnTheMainQueue) {
  class Provider : public TSImageProvider {
   public:
    TSSize imageSize(const std::string&) const override {
      ++asked;
      return {8, 8};
    }
    std::vector<std::string> imageNamesInAtlas(const std::string& atlas) const override {
      return atlas == "GameAssets" ? std::vector<std::string>{"Orb", "PlusBomb"}
                                   : std::vector<std::string>{};
    }
    // Mutable lets the const imageSize count its calls; atomic keeps the count sound if they come
    // from another thread.
    mutable std::atomic<int> asked{0};
  };
  auto provider = std::make_shared<Provider>();
  // A texture cached by an earlier test would skip its size query and leave the count below 2.
  TSTexture::clearCache();
  TSImageProvider::setShared(provider);
  bool completed = false;
  TSTextureAtlas::preloadAtlasNamed("GameAssets", [&] { completed = true; });
  EXPECT_TRUE(TSMainQueue::shared().runUntil([&] { return completed; }, 5.0));
  EXPECT_EQ(provider->asked, 2);
  EXPECT_EQ(TSTexture::textureWithImageNamed("Orb")->size(), (TSSize{8, 8}));
  EXPECT_EQ(provider->asked, 2);  // already made by the preload
  TSImageProvider::setShared(nullptr);
  TSTexture::clearCache();
}

}  // namespace
