// The scene test fixture's set-up and helpers.
#include "scene_fixture.h"

#include <algorithm>
#include <cmath>

#include "engine/audio.h"
#include "engine/device.h"
#include "engine/texture.h"
#include "engine/touch.h"
#include "model/board.h"
#include "model/helpers.h"
#include "model/orb.h"
#include "model/slot_geometry.h"
#include "platform/assets/asset_image_provider.h"
#include "play/saved_game.h"
#include "services/achievements_manager.h"
#include "services/scores_manager.h"
#include "services/stats_manager.h"

namespace {

// Builds the world a scene test plays in and records what the scene reports. SetUp joins an
// in-memory store, a repeatable random source and a recording audio engine into one context and
// gives it to a headless driver. A test then stores a board, starts the scene, which reads that
// board, and moves on with the waiting and touch helpers. From the start of the scene the log
// receives its callbacks and turns orbs into text at once, so later changes to an orb do not alter
// what was logged.
std::vector<std::string> tokensOf(const std::vector<std::shared_ptr<TSOrbNode>>& orbs) {
  std::vector<std::string> tokens;
  for (const auto& orb : orbs) tokens.push_back(orb->description());
  return tokens;
}

std::shared_ptr<TSTextureCache> images(TSDeviceClass device) {
  return std::make_shared<TSTextureCache>(std::make_shared<TSAssetImageProvider>(
      std::filesystem::path(TESSILO_ASSET_DIR) / "GameAssets", TSIsTablet(device)));
}

}  // namespace

// Turn, score and combos are read from the scene during the callback, so they are the values at
// the moment of the change and may differ from those after the frame. Both the scene pointer and
// the clock must be set before the log is attached.
void TSSceneLog::sceneDidChangeState(TSGameState from, TSGameState to) {
  states.push_back({from, to, now(), scene->turn(), scene->score(), scene->combos()});
}

void TSSceneLog::sceneDidSpawnFigure(int32_t type, SlotPosition start,
                                     const std::vector<std::shared_ptr<TSOrbNode>>& orbs) {
  spawns.push_back({type, start, tokensOf(orbs), now()});
}

void TSSceneLog::sceneDidRemoveMatch(const std::vector<std::shared_ptr<TSOrbNode>>& orbs,
                                     const std::vector<uint32_t>& values, uint32_t sum,
                                     uint32_t combos) {
  removals.push_back({tokensOf(orbs), values, sum, combos, now()});
}

// Bombs share the record type of removed matches; they have no values or sum of their own here, so
// these stay empty and 0.
void TSSceneLog::sceneDidRunBomb(int32_t, SlotPosition,
                                 const std::vector<std::shared_ptr<TSOrbNode>>& orbs) {
  bombs.push_back({tokensOf(orbs), {}, 0, scene->combos(), now()});
}

// Entries are searched from the oldest, and the time must be strictly later than the given one.
// Passing the time of one entry therefore finds the next; -1 means there is none.
double TSSceneLog::entryTime(TSGameState state, double after) const {
  for (const auto& change : states) {
    if (change.to == state && change.time > after) return change.time;
  }
  return -1;
}

void SceneTest::SetUp() {
  store = std::make_shared<TSMemorySettingsStore>();
  // The fixed seed repeats the same draws in each run. The switchable wrapper lets scriptRandom
  // put in another source later, while the context keeps the object it was built with.
  randomSource =
      std::make_shared<TSSwitchableRandomSource>(std::make_shared<TSSeededRandomSource>(1));
  audio = std::make_shared<TSRecordingAudioEngine>();
  TSEngineContext engine = TSHeadlessEngineContext(TSDeviceClassPhone, 1, nullptr);
  engine.settings = store;
  engine.random = randomSource;
  engine.audio = audio;
  engine.textures = images(TSDeviceClassPhone);
  context = TSMakeGameContext(std::move(engine));
  // Marked before any scene starts, so that the tests begin in ordinary play.
  TSMarkTutorialShown(*store);
  driver = std::make_unique<TSHeadlessDriver>(context);
}

void SceneTest::TearDown() {
  driver.reset();
}

void SceneTest::useTablet() {
  // The driver built for the phone goes before the context changes. Store, random source and audio
  // are kept, so a board stored earlier is still there.
  driver.reset();
  context.deviceClass = TSDeviceClassTablet;
  context.textures = images(TSDeviceClassTablet);
  driver = std::make_unique<TSHeadlessDriver>(context);
}

std::shared_ptr<TSScriptedRandomSource> SceneTest::scriptRandom(
    std::initializer_list<uint32_t> values) {
  auto source = std::make_shared<TSScriptedRandomSource>(values);
  randomSource->use(source);
  return source;
}

void SceneTest::storeBoard(const std::string& tokens, uint32_t score, uint32_t turn,
                           uint32_t destroyed, uint32_t level) {
  store->setObject("SavedGame", TSSavedGameLine({score, turn, destroyed, level, tokens}));
}

TSGameScene& SceneTest::startScene() {
  driver->startScene();
  log = std::make_shared<TSSceneLog>();
  log->scene = driver->scene().get();
  // The start time is set before the log can ask for the elapsed time. The observer is attached
  // after the scene has started, so changes made during the start itself are not logged.
  startTime = driver->sceneTime();
  log->now = [this] { return elapsed(); };
  driver->scene()->setObserver(log);
  return scene();
}

double SceneTest::elapsed() const {
  return driver->sceneTime() - startTime;
}

void SceneTest::runUntilState(TSGameState state, double maxSeconds) {
  const bool reached = driver->runUntil([&] { return scene().state() == state; }, maxSeconds);
  // A failed assertion here leaves only this helper, and the calling test carries on with its next
  // line, so further failures after this message may just follow from it.
  ASSERT_TRUE(reached) << "state " << state << " not reached; still in " << scene().state();
}

void SceneTest::dragRow(uint32_t row, double columns) {
  ASSERT_TRUE(driver->dragRow(row, columns)) << "row " << row << " is empty";
}

void SceneTest::tap(TSPoint point) {
  driver->tap(point);
}
