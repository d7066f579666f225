// Verifications on several threads at once give what they give one at a time: every game runs
// in a context of its own, and nothing of one verification is shared with another.
#include <gtest/gtest.h>

#include <cstdint>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "play/headless_driver.h"
#include "presentation/table_image_provider.h"
#include "replay/bot_recording.h"
#include "replay/recording.h"
#include "replay/verify.h"

namespace {

// A bot game of its own context, recorded: phone or tablet, played to its end or cut short.
std::string recordedGame(uint64_t seed, TSDeviceClass device, double maxSeconds) {
  const TSGameContext context = TSMakeGameContext(
      TSHeadlessEngineContext(device, 0, std::make_shared<TSTableImageProvider>(device)));
  TSMarkTutorialShown(*context.settings);
  return TSRecordBotGame(context, seed, maxSeconds).bytes;
}

// The recordings: finished games on both device classes, one cut before its end, and one with
// an edited score that must be refused for the same reason on every thread.
std::vector<std::string> recordings() {
  std::vector<std::string> all;
  all.push_back(recordedGame(3, TSDeviceClassPhone, 600));
  all.push_back(recordedGame(4, TSDeviceClassTablet, 600));
  all.push_back(recordedGame(5, TSDeviceClassPhone, 8));
  TSRecording edited = *TSReadRecording(all.front()).recording;
  for (auto& e : edited.segments.back().events)
    if (e.kind == TSRecordingEvent::GameOver) e.score += 10;
  all.push_back(TSEncodeRecording(edited));
  return all;
}

std::string described(const TSReplayVerdict& v) {
  return std::string(v.ok ? "ok" : "refused") + " score " + std::to_string(v.finalScore) +
         " turn " + std::to_string(v.turnCount) + " failing " +
         (v.failingTurn ? std::to_string(*v.failingTurn) : "-") + " over " +
         std::to_string(v.gameOver) + " seconds " + std::to_string(v.gameSeconds) + " (" +
         v.reason + ")";
}

TEST(ParallelVerification, EightThreadsGiveWhatOneAtATimeGives) {
  const std::vector<std::string> games = recordings();
  std::vector<std::string> alone;
  for (const auto& bytes : games) alone.push_back(described(TSVerifyRecording(bytes)));
  ASSERT_EQ(alone[0].rfind("ok ", 0), 0u) << alone[0];
  ASSERT_EQ(alone[1].rfind("ok ", 0), 0u) << alone[1];
  EXPECT_NE(alone[2].find("ends before the game does"), std::string::npos) << alone[2];
  EXPECT_EQ(alone[3].rfind("refused ", 0), 0u) << alone[3];

  constexpr size_t kThreads = 8;
  std::vector<std::string> together(kThreads);
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      start.arrive_and_wait();  // all at once, not one after the other
      together[i] = described(TSVerifyRecording(games[i % games.size()]));
    });
  }
  for (auto& thread : threads) thread.join();
  for (size_t i = 0; i < kThreads; ++i) EXPECT_EQ(together[i], alone[i % games.size()]) << i;
}

}  // namespace
