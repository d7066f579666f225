// Recording the bot's games.
#include "replay/bot_recording.h"

#include "engine/random_source.h"
#include "model/helpers.h"
#include "play/headless_bot.h"
#include "play/headless_driver.h"
#include "replay/game_recorder.h"

TSBotRecording TSRecordBotGame(const TSGameContext& context, uint64_t seed, double maxSeconds,
                               const TSObserverMaker& makeObserver) {
  // The seeded source goes into a copy, so the caller's context keeps its own random source.
  TSGameContext game = context;
  game.random = std::make_shared<TSSeededRandomSource>(seed);
  TSBotRecording result;
  TSRecordingHeader header;
  header.build = TSBuildIdentity("bot");
  header.tablet = TSIsTablet(game.deviceClass);
  header.seed = seed;
  header.timeBase = TSHeadlessDriver::kPlatformTimeBase;
  header.ticksPerSecond = kTSHeadlessFrameRate;
  // Read before the driver exists, because the game may write the tutorial state as it runs.
  header.tutorial = TSTutorialStateForRecording(*game.settings);

  TSHeadlessDriver driver(game);
  const auto observer = makeObserver ? makeObserver(driver) : nullptr;
  auto recorder = std::make_shared<TSGameRecorder>(
      [&result](std::string_view bytes, bool) { result.bytes += bytes; });
  driver.setInputHook([&](TSDriverInput input, TSPoint point) {
    TSRecordDriverInput(*recorder, driver, input, point);
  });
  driver.startScene();
  recorder->setScene(driver.scene());
  recorder->setObserver(observer);
  // The recorder takes the scene's observer slot and passes events on to the caller's observer, so
  // both hear them.
  driver.scene()->setObserver(recorder);
  driver.scene()->setTapClock(recorder->tapClock(driver.sharedClock()));
  recorder->beginSegment(header, true);

  TSHeadlessBot bot(driver, seed);
  // The limit is tested between advances, so a cut game can end slightly past `maxSeconds`.
  while (driver.scene()->state() != TSGameStateGameOver && driver.sceneTime() < maxSeconds)
    bot.advance();
  // A game cut by the limit still has events in the encoder since its last piece; this hands them
  // to the writer.
  recorder->flush(true);
  driver.setInputHook(nullptr);
  result.score = driver.scene()->score();
  result.turn = driver.scene()->turn();
  result.gameOver = driver.scene()->state() == TSGameStateGameOver;
  result.sceneSeconds = driver.sceneTime();
  return result;
}
