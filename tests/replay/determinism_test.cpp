// Determinism of recordings: autoplayed games are recorded as they are played and replayed from
// their bytes alone, and the two event streams are the same, event for event and frame for
// frame. 48 games in four shards; each game is cut after a minute of play to keep the suite
// short (scripts/replay_check.sh plays 200 whole games).
#include <gtest/gtest.h>

#include <sstream>

#include "engine/device.h"
#include "engine/random_source.h"
#include "engine/settings_store.h"
#include "engine/texture.h"
#include "model/helpers.h"
#include "model/orb.h"
#include "platform/assets/asset_image_provider.h"
#include "platform/assets/asset_paths.h"
#include "replay/bot_recording.h"
#include "replay/game_recorder.h"
#include "replay/replay_player.h"
#include "services/achievements_manager.h"
#include "services/scores_manager.h"
#include "services/stats_manager.h"

namespace {

// Plays bot games while a text log takes down the scene's callbacks, replays the recorded bytes in
// a sandbox with a second log attached, and compares the two logs as plain strings. A seed goes
// through playAndRecord to bytes and the live log, and the bytes go through replay to the other
// log. The settings store, managers, device class and caches are shared by the whole process, so
// each game sets them up afresh before it starts.
constexpr int kGames = 48;
constexpr int kShards = 4;
constexpr double kMostSeconds = 60;

// Every event of a scene as one line, with the frame it came in.
class EventText : public TSGameSceneObserver {
 public:
  explicit EventText(const TSHeadlessDriver& driver) : driver_(driver) {}
  std::string text() const { return out_.str(); }

  void sceneDidChangeState(TSGameState from, TSGameState to) override {
    line() << "state " << from << " " << to << "\n";
  }
  void sceneDidSpawnFigure(int32_t type, SlotPosition start,
                           const std::vector<std::shared_ptr<TSOrbNode>>& orbs) override {
    line() << "spawn " << type << " " << start.x << " " << start.y << tokens(orbs) << "\n";
  }
  void sceneDidRemoveMatch(const std::vector<std::shared_ptr<TSOrbNode>>& orbs,
                           const std::vector<uint32_t>&, uint32_t sum, uint32_t combos) override {
    line() << "remove " << sum << " " << combos << tokens(orbs) << "\n";
  }
  void sceneDidRunBomb(int32_t type, SlotPosition slot,
                       const std::vector<std::shared_ptr<TSOrbNode>>& orbs) override {
    line() << "bomb " << type << " " << slot.x << " " << slot.y << tokens(orbs) << "\n";
  }
  void sceneDidScore(uint32_t delta, uint32_t score) override {
    line() << "score " << delta << " " << score << "\n";
  }
  void sceneDidEndGame(uint32_t score, uint32_t level, uint32_t turn) override {
    line() << "gameover " << score << " " << level << " " << turn << "\n";
  }

 private:
  // The frame number opens each line, so an event that comes one frame late changes the text even
  // when the order of events is the same.
  std::ostream& line() { return out_ << driver_.frame() << " "; }
  static std::string tokens(const std::vector<std::shared_ptr<TSOrbNode>>& orbs) {
    std::string s;
    // Orbs are written in the order they are handed over, so a replay that lists the same orbs in
    // another order counts as different.
    for (const auto& orb : orbs) s += " " + orb->description();
    return s;
  }
  const TSHeadlessDriver& driver_;
  std::ostringstream out_;
};

// A context of its own for a device class, with the generated images' sizes.
TSGameContext freshContext(bool tablet) {
  const TSDeviceClass device = tablet ? TSDeviceClassTablet : TSDeviceClassPhone;
  return TSMakeGameContext(TSHeadlessEngineContext(
      device, 0,
      std::make_shared<TSAssetImageProvider>(TSAssetDirectory() / "GameAssets", tablet)));
}

// One game of the bot, recorded, in a fresh context as a player's first game has.
TSBotRecording playAndRecord(uint64_t seed, bool tablet, std::shared_ptr<EventText>* log) {
  const TSGameContext context = freshContext(tablet);
  if (seed % 2) TSMarkTutorialShown(*context.settings);  // half the games with the tutorial
  return TSRecordBotGame(context, seed, kMostSeconds, [log](const TSHeadlessDriver& driver) {
    *log = std::make_shared<EventText>(driver);
    return *log;
  });
}

std::string replay(const std::string& bytes, bool tablet, TSReplayOutcome* outcome) {
  TSRecordingReadResult read = TSReadRecording(bytes);
  EXPECT_TRUE(read.recording) << read.error;
  if (!read.recording) return {};
  auto screen = std::make_shared<TSReplayScreen>();
  TSHeadlessDriver driver(freshContext(tablet), screen);
  auto log = std::make_shared<EventText>(driver);
  auto player = std::make_shared<TSReplayPlayer>(*read.recording, driver, screen);
  player->setObserver(log);
  player->runToEnd();
  *outcome = player->outcome();
  return log->text();
}

class RecordedGames : public ::testing::TestWithParam<int> {};

TEST_P(RecordedGames, ReplayToTheSameEventsFrameForFrame) {
  for (int game = GetParam(); game < kGames; game += kShards) {
    const bool tablet = game % 5 == 4;
    const uint64_t seed = 1000 + static_cast<uint64_t>(game);
    std::shared_ptr<EventText> log;
    const TSBotRecording played = playAndRecord(seed, tablet, &log);
    ASSERT_FALSE(log->text().empty());
    TSReplayOutcome outcome;
    const std::string replayed = replay(played.bytes, tablet, &outcome);
    ASSERT_FALSE(outcome.diverged) << "seed " << seed << ": " << outcome.reason;
    ASSERT_EQ(replayed, log->text()) << "seed " << seed;
    EXPECT_GT(outcome.checkpoints, 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Shards, RecordedGames, ::testing::Range(0, kShards));

}  // namespace
