// A scene under test: the real TSGameScene on a phone or tablet in a context of the test's own
// (a fresh in-memory settings store, a recording audio engine, the generated images' sizes,
// fresh managers, and random numbers either seeded or scripted). A board can be given as tokens; it
// is then restored the way a saved game is, so the scene starts on exactly that board.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/random_source.h"
#include "engine/settings_store.h"
#include "model/game_state.h"
#include "platform/audio/recording_audio_engine.h"
#include "play/headless_driver.h"
#include "play/scene_observer.h"
#include "services/game_context.h"

/// The events a scene reported, in order.
struct TSSceneLog : TSGameSceneObserver {
  struct StateChange {
    TSGameState from, to;
    double time;
    uint32_t turn, score, combos;
  };
  struct Removal {
    std::vector<std::string> tokens;
    std::vector<uint32_t> values;
    uint32_t sum, combos;
    double time;
  };
  struct Spawn {
    int32_t figureType;
    SlotPosition start;
    std::vector<std::string> tokens;
    double time;
  };
  void sceneDidChangeState(TSGameState from, TSGameState to) override;
  void sceneDidSpawnFigure(int32_t type, SlotPosition start,
                           const std::vector<std::shared_ptr<TSOrbNode>>& orbs) override;
  void sceneDidRemoveMatch(const std::vector<std::shared_ptr<TSOrbNode>>& orbs,
                           const std::vector<uint32_t>& values, uint32_t sum,
                           uint32_t combos) override;
  void sceneDidRunBomb(int32_t type, SlotPosition slot,
                       const std::vector<std::shared_ptr<TSOrbNode>>& orbs) override;
  void sceneDidReachLevel(uint32_t level) override { levels.push_back(level); }

  /// Seconds of scene time since the scene's creation when each event happened.
  std::function<double()> now;
  TSGameScene* scene = nullptr;
  std::vector<StateChange> states;
  std::vector<Removal> removals;
  std::vector<Removal> bombs;
  std::vector<Spawn> spawns;
  std::vector<uint32_t> levels;

  /// Time of the first entry into a state after a given time; -1 when none.
  double entryTime(TSGameState state, double after = -1) const;
};

/// A source that draws from whichever source it is given, so a test can script the numbers of
/// a scene already running.
class TSSwitchableRandomSource : public TSRandomSource {
 public:
  explicit TSSwitchableRandomSource(std::shared_ptr<TSRandomSource> source)
      : source_(std::move(source)) {}
  uint32_t next() override { return source_->next(); }
  void use(std::shared_ptr<TSRandomSource> source) { source_ = std::move(source); }

 private:
  std::shared_ptr<TSRandomSource> source_;
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Runs as a tablet from now on (call before starting a scene).
  void useTablet();
  /// Replaces the random source with values the test gives; a seeded stream follows them.
  std::shared_ptr<TSScriptedRandomSource> scriptRandom(std::initializer_list<uint32_t> values);
  /// Stores a saved game with these fields and board tokens (";"-joined), so the next scene
  /// restores exactly this board.
  void storeBoard(const std::string& tokens, uint32_t score = 0, uint32_t turn = 1,
                  uint32_t destroyed = 0, uint32_t level = 1);
  /// Makes and presents the scene and starts logging its events.
  TSGameScene& startScene();
  /// Runs frames until the scene enters a state (or is in it); fails the test on time-out.
  void runUntilState(TSGameState state, double maxSeconds = 10);
  /// Seconds of scene time since the scene was started.
  double elapsed() const;
  /// Drags a row by a number of columns (positive to the right) and lets go.
  void dragRow(uint32_t row, double columns);
  /// A tap (finger down and up in one frame) at a scene point.
  void tap(TSPoint point);

  TSGameScene& scene() { return *driver->scene(); }
  TSRecordingGameScreen& screen() { return *driver->screen(); }

  /// The test's context; the driver's scenes run in it.
  TSGameContext context;
  std::unique_ptr<TSHeadlessDriver> driver;
  std::shared_ptr<TSMemorySettingsStore> store;
  std::shared_ptr<TSSwitchableRandomSource> randomSource;
  std::shared_ptr<TSRecordingAudioEngine> audio;
  std::shared_ptr<TSSceneLog> log;
  double startTime = 0;
};
