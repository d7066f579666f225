// The simulator's set-up, its commands and its event lines.
#include "app/sim/simulator.h"

#include <cmath>
#include <filesystem>
#include <iostream>

#include "app/sim/sim_service.h"
#include "engine/audio.h"
#include "engine/device.h"
#include "engine/random_source.h"
#include "engine/settings_store.h"
#include "engine/texture.h"
#include "engine/touch.h"
#include "model/board.h"
#include "model/helpers.h"
#include "model/levels.h"
#include "model/orb.h"
#include "model/slot_geometry.h"
#include "online/game_seed.h"
#include "platform/audio/recording_audio_engine.h"
#include "platform/settings/json_settings_store.h"
#include "play/saved_game.h"
#include "presentation/table_image_provider.h"
#include "services/achievements_manager.h"
#include "services/scores_manager.h"
#include "services/social_manager.h"
#include "services/stats_manager.h"

namespace {

// Runs the game scene without a window and turns what happens in it into JSON lines on one output
// stream. Set-up builds the services and the driver, starting a game reseeds the random source and
// makes a scene, and script commands then act on that scene through the driver. Output comes from
// the commands, from the scene's observer calls and from the after-frame callback, and sounds
// still pending are written before each other line, so the lines keep the order of play. Set-up
// has to succeed before a game starts, and a game has to start before commands run.
constexpr double kDefaultUntilSeconds = 30;
// Seconds of scene time from the start of the first tap to the second.
constexpr double kDoubleTapGap = 0.1;
// The time step given to the held keys after each frame.
constexpr double kFrame = 1.0 / 60;

// One text per orb, in the order the scene gave them; no orbs give an empty list.
std::vector<std::string> tokensOf(const std::vector<std::shared_ptr<TSOrbNode>>& orbs) {
  std::vector<std::string> tokens;
  tokens.reserve(orbs.size());
  for (const auto& orb : orbs) tokens.push_back(orb->description());
  return tokens;
}

const char* viewName(TSInGameViewType view) {
  switch (view) {
    case TSInGameViewGameOver:
      return "gameover";
    case TSInGameViewPause:
      return "pause";
    default:
      return "none";
  }
}

// A saved game given on the command line: exactly the five fields, no digest.
bool isFiveFields(const std::string& text) {
  // Five fields have four stops between them: "a.b.c.d.e" passes, while a line that already
  // carries a digest has a fifth stop and is refused. Only the stops are counted, so empty fields
  // pass too.
  size_t stops = 0;
  for (char c : text) stops += c == '.';
  return stops == 4;
}

}  // namespace

std::string TSSimStateName(TSGameState state) {
  if (state == TSGameStateMutating) return "Mutating";
  // A state without a name is printed as "?", so a line can still be written for it.
  return std::string(TSGameStateName(state).value_or("?"));
}

TSSimulator::TSSimulator(TSSimOptions options, std::FILE* out,
                         std::shared_ptr<TSRecordingGameScreen> screen)
    : options_(std::move(options)), out_(out), screen_(std::move(screen)) {}

// Left to themselves, members are destroyed in reverse order of declaration, which would take the
// service away before the driver. The resets turn that round: the driver goes while the service
// its frame callback uses still exists.
TSSimulator::~TSSimulator() {
  driver_.reset();
  service_.reset();
}

// Stops at the first problem with a text for the user. The driver is made after the last check
// that can fail, so it is still null when an error is returned and no game can be started then.
std::optional<std::string> TSSimulator::setUp() {
  if (options_.savedGame && !isFiveFields(*options_.savedGame)) {
    return "--saved-game takes five fields joined by full stops";
  }
  const TSDeviceClass device = options_.tablet ? TSDeviceClassTablet : TSDeviceClassPhone;

  if (options_.dataDir) {
    // With an error code the call reports failure instead of throwing, and a folder that already
    // exists is no error.
    std::error_code error;
    std::filesystem::create_directories(*options_.dataDir, error);
    if (error) return "cannot make the data folder " + *options_.dataDir;
    store_ = std::make_shared<TSJsonSettingsStore>(std::filesystem::path(*options_.dataDir) /
                                                   kTSSettingsFileName);
  } else {
    store_ = std::make_shared<TSMemorySettingsStore>();
  }
  // Serves until the first game starts; startGame then puts in a new source for each game.
  random_ = std::make_shared<TSSeededRandomSource>(options_.seed);
  audio_ = std::make_shared<TSRecordingAudioEngine>();
  // The run's one context: the simulator plays the rules only, so image sizes come from the
  // game's own table and nothing of the process is shared.
  TSGameContext context;
  context.settings = store_;
  context.clock = std::make_shared<TSManualClock>();
  // An aliasing pointer with an empty owner: it points at the shared queue but holds no count and
  // never deletes it, since this run does not own the queue.
  context.mainQueue = std::shared_ptr<TSMainQueue>(std::shared_ptr<void>(), &TSMainQueue::shared());
  context.random = random_;
  context.audio = audio_;
  context.touches = std::make_shared<TSTouchDispatcher>();
  context.textures =
      std::make_shared<TSTextureCache>(std::make_shared<TSTableImageProvider>(device));
  context.deviceClass = device;
  context.stats = std::make_shared<TSStatsManager>(store_);
  context.scores = std::make_shared<TSScoresManager>(store_);
  context.achievements = std::make_shared<TSAchievementsManager>();
  context.social = std::make_shared<TSSocialManager>();

  // Has to come before the managers initialise below. The context is passed by value, but its
  // members are shared pointers, so the service works on the same managers as the driver.
  if (options_.serviceURL) service_ = std::make_unique<TSSimService>(options_, context);
  // The board is needed before the first game, because nextPlayerGameSeed takes the seed from it;
  // without a board the run ends here.
  if (options_.dailyDay) {
    if (auto error = service_->loadDailyBoard()) return error;
  }
  context.scores->initialize();
  context.stats->initialize();
  context.achievements->initialize();
  if (!options_.tutorial) TSMarkTutorialShown(*store_);
  if (options_.savedGame) {
    const std::string& five = *options_.savedGame;
    // The store holds the line with its digest as a sixth field: "a.b.c.d.e" becomes "a.b.c.d.e."
    // and the digest. It is stored before any scene is made.
    store_->setObject(kTSSavedGameKey, five + "." + TSSavedGameDigest(five));
  }
  store_->synchronize();

  driver_ = screen_ ? std::make_unique<TSHeadlessDriver>(context, screen_)
                    : std::make_unique<TSHeadlessDriver>(context);
  // The order counts: service answers run first, then the held keys act on the scene, if there is
  // one yet. Sounds from either are printed before the outer hook runs, so whatever the hook
  // prints follows them.
  driver_->setAfterFrame([this] {
    if (service_) service_->pump();
    if (keys_ && driver_->scene()) keys_->update(kFrame, *driver_->scene());
    flushSounds();
    if (afterFrame_) afterFrame_();
  });
  driver_->screen()->setOnRequest([this](const TSScreenRequest& request) {
    // Other kinds of request leave no line in the output.
    if (request.kind != TSScreenRequest::Menu) return;
    print(line("menu")
              .add("view", viewName(request.view))
              .add("score", request.score)
              .add("level", request.level));
  });
  return std::nullopt;
}

// Each game stands alone: its recording holds its seed, and a run recorded or not plays the
// same games. A player's games (--player-game, or the account of --service) are seeded as that
// player's, so a service counts them as theirs.
void TSSimulator::startGame() {
  ++gamesStarted_;
  // A player's seed wins over the run's own. The counter has already gone up, hence the minus one:
  // with a run seed of 100 the first game gets 100 and the third 102.
  gameSeed_ = nextPlayerGameSeed().value_or(options_.seed + gamesStarted_ - 1);
  random_ = std::make_shared<TSSeededRandomSource>(gameSeed_);
  // Handed over before startScene, so that the new scene draws from this game's source and not the
  // last one's.
  driver_->setRandomSource(random_);
  driver_->context().achievements->onGameStart();
  if (beforeGameStart_) beforeGameStart_();
  driver_->startScene();
  if (onGameStart_) onGameStart_();
  printStart();
}

void TSSimulator::printStart(std::optional<uint64_t> seed) {
  // An observer put on the scene by the game-start hook is kept; it must then pass the events on
  // if they are to be printed. The weak pointer is only of use while this object is held by a
  // shared_ptr.
  if (!driver_->scene()->observer()) driver_->scene()->setObserver(weak_from_this());
  const auto& board = *driver_->scene()->board();
  print(line("start")
            .add("seed", seed.value_or(gameSeed()))
            .add("device", options_.tablet ? "tablet" : "phone")
            .add("rowsNumber", board.rowsNumber())
            .add("columnsNumber",
                 static_cast<uint32_t>(columnsNumber(driver_->context().deviceClass))));
  if (const std::string& notice = driver_->scene()->notice(); !notice.empty()) {
    std::cerr << "tessilo-sim: " << notice << "\n";
    print(line("notice").add("text", notice));
  }
}

TSJsonLine TSSimulator::line(const char* event) const {
  TSJsonLine json;
  // Rounded to four decimals to keep the lines short: one frame of 1/60 s prints as 0.0167.
  const double t = std::round(driver_->sceneTime() * 10000.0) / 10000.0;
  json.add("t", t).add("frame", driver_->frame()).add("event", event);
  return json;
}

void TSSimulator::print(const TSJsonLine& json) {
  flushSounds();
  const std::string text = json.str() + "\n";
  std::fwrite(text.data(), 1, text.size(), out_);
}

// Writes straight to the stream instead of through print, which calls this method first: the index
// moves on only after a sound is written, so the two would call each other without end.
void TSSimulator::flushSounds() {
  const auto& played = audio_->played();
  for (; soundsPrinted_ < played.size(); ++soundsPrinted_) {
    const TSPlayedEffect& effect = played[soundsPrinted_];
    const std::string text = line("sound")
                                 .add("file", effect.file)
                                 .add("volume", effect.volume)
                                 .add("pitch", effect.pitch)
                                 .add("pan", effect.pan)
                                 .str() +
                             "\n";
    std::fwrite(text.data(), 1, text.size(), out_);
  }
  // Keeps the list from growing through a long run. All its sounds are printed by now, and the
  // index must go back to 0 with it, or the next sounds would be passed over.
  if (played.size() > 4096) {
    audio_->clear();
    soundsPrinted_ = 0;
  }
}

// The first source that applies decides: the daily board, then the player given in the options,
// then the signed-in account. Nothing means that the caller uses the run's own seed.
std::optional<uint64_t> TSSimulator::nextPlayerGameSeed() {
  // The day's game is every player's: the service's seed of that day.
  if (service_ && service_->dailyBoard()) return service_->dailyBoard()->seed;
  // Each call uses up a number, so ask once per game: a player given with 5 gets games 5, 6 and 7
  // in turn.
  if (const auto& player = options_.playerGame)
    return TSPlayerGameSeed(player->first, player->second + playerGamesStarted_++);
  if (service_) return service_->nextGameSeed();
  return std::nullopt;
}

void TSSimulator::finishService() {
  if (!service_) return;
  service_->finish(*this);
  std::fflush(out_);
}

bool TSSimulator::hasEntered(TSGameState state) const {
  // The range check comes before the shift, which is undefined for a negative count or one of 32
  // and more. State 5 is tested with the bit 1 << 5, which is 32.
  return state >= 0 && state < 32 && (entered_ & (1u << state));
}

void TSSimulator::printEnd(uint32_t game) {
  const TSGameScene& scene = *driver_->scene();
  TSJsonLine json = line("end");
  // Zero stands for a game without a number, and the field is left out.
  if (game > 0) json.add("game", game);
  print(json.add("state", TSSimStateName(scene.state()))
            .add("score", scene.score())
            .add("level", scene.levelsManager()->levelNumber())
            .add("turn", scene.turn()));
  std::fflush(out_);
}

// The first command that fails ends the script, without an "end" line. Its pending sounds are
// written and flushed before the message goes to standard error.
int TSSimulator::runScript(const TSSimScript& script) {
  for (const TSSimCommand& command : script.commands) {
    if (auto error = runCommand(command)) {
      flushSounds();
      std::fflush(out_);
      std::cerr << "tessilo-sim: line " << command.line << " (" << command.text << "): " << *error
                << "\n";
      return TSSimExitCommandFailed;
    }
  }
  printEnd();
  return TSSimExitOk;
}

std::optional<std::string> TSSimulator::until(const TSSimCommand& command) {
  const TSGameState wanted = *TSGameStateFromName(command.stateName);
  const double limit = command.numbers.empty() ? kDefaultUntilSeconds : command.numbers[0];
  // Only an entry from now on counts: a scene already resting in the wanted state has to leave it
  // and come back. A command without a number waits up to 30 seconds.
  resetStateWatch();
  if (driver_->runUntil([&] { return hasEntered(wanted); }, limit)) return std::nullopt;
  return "the scene did not enter " + command.stateName + " within " + TSJsonNumber(limit) +
         " s (it is in " + TSSimStateName(driver_->scene()->state()) + ")";
}

std::optional<std::string> TSSimulator::runCommand(const TSSimCommand& command) {
  if (commandHook_)
    if (auto refused = commandHook_(command)) return refused;
  TSGameScene& scene = *driver_->scene();
  // A lambda, because only some commands carry two numbers; reading them up front would run past
  // the end for the others.
  const auto point = [&] {
    return TSPoint{static_cast<float>(command.numbers[0]), static_cast<float>(command.numbers[1])};
  };
  switch (command.kind) {
    case TSSimCommandKind::Wait:
      driver_->run(command.numbers[0]);
      return std::nullopt;
    case TSSimCommandKind::Until:
      return until(command);
    case TSSimCommandKind::ForceSpawn:
      if (scene.state() != TSGameStateMatching || scene.selectedRow() || scene.gamePaused()) {
        return "forcespawn needs the resting state, with no row held and no pause";
      }
      scene.forceSpawn();
      return std::nullopt;
    case TSSimCommandKind::Board:
      print(line("board").add("tokens", tokensOf(scene.board()->orbs())));
      return std::nullopt;
    case TSSimCommandKind::State:
      print(line("status")
                .add("state", TSSimStateName(scene.state()))
                .add("turn", scene.turn())
                .add("score", scene.score())
                .add("combos", scene.combos())
                .add("level", scene.levelsManager()->levelNumber())
                .add("paused", scene.gamePaused()));
      return std::nullopt;
    case TSSimCommandKind::Touch:
      driver_->touchDown(point());
      return std::nullopt;
    case TSSimCommandKind::Move:
      if (!driver_->isTouching()) return "move needs a touch first";
      driver_->touchMove(point());
      return std::nullopt;
    case TSSimCommandKind::Release:
      if (!driver_->isTouching()) return "release needs a touch first";
      driver_->touchUp();
      return std::nullopt;
    case TSSimCommandKind::Tap:
      tap(point());
      return std::nullopt;
    case TSSimCommandKind::DoubleTap: {
      const double first = driver_->sceneTime();
      tap(point());
      // The gap is measured from before the first tap. The small tolerance lets six frames of 1/60
      // s that add up to just under 0.1 count, instead of costing a seventh.
      driver_->runUntil([&] { return driver_->sceneTime() - first >= kDoubleTapGap - 1e-9; }, 1);
      tap(point());
      return std::nullopt;
    }
    case TSSimCommandKind::Drag:
      return dragRow(static_cast<uint32_t>(command.numbers[0]),
                     static_cast<int32_t>(command.numbers[1]));
    case TSSimCommandKind::Pause:
      if (scene.gamePaused()) return "the game is already paused";
      scene.pauseGame();
      return std::nullopt;
    case TSSimCommandKind::Resume:
      // Goes by the view on the screen, not by the scene's pause flag, so a pause without this
      // menu cannot be left here.
      if (driver_->screen()->shownView() != TSInGameViewPause) return "no pause menu to leave";
      driver_->screen()->hideMenu();
      scene.resumeGame();
      return std::nullopt;
    case TSSimCommandKind::Key:
      return pressKey(command.keyName);
    case TSSimCommandKind::Save: {
      scene.save();
      // Read back from the store, so the line shows what is really held there; it is empty when
      // there is no saved game.
      auto saved = store_->stringForKey(kTSSavedGameKey);
      print(line("saved").add("line", saved.value_or("")).add("ok", store_->lastWriteSucceeded()));
      return std::nullopt;
    }
  }
  // Each case above returns, so this is reached only by a kind the switch does not list.
  return "unknown command";
}

// The keys play through a finger of the driver, as the game screen's keys do through its own.
std::optional<std::string> TSSimulator::pressKey(const std::string& name) {
  const auto control = TSControlForName(name);
  if (!control) return "unknown key";
  // Made once and kept, since the after-frame callback goes on updating it between key commands.
  if (!keys_) {
    keys_ = std::make_unique<TSKeyboardPlayer>(TSSyntheticFinger{
        [this](TSPoint p) {
          // The driver's finger may already be down from a touch command; false reports that no
          // new press was made.
          if (driver_->isTouching()) return false;
          driver_->touchDown(p);
          return true;
        },
        [this](TSPoint p) { driver_->touchMove(p); }, [this](TSPoint) { driver_->touchUp(); }});
  }
  TSGameScene& scene = *driver_->scene();
  // The pause menu takes Back and Pause as its own button back to the game.
  if (driver_->screen()->shownView() == TSInGameViewPause) {
    // Other keys do nothing while the menu is up, yet the command still succeeds.
    if (*control != TSControlBack && *control != TSControlPause) return std::nullopt;
    driver_->screen()->hideMenu();
    scene.resumeGame();
    return std::nullopt;
  }
  keys_->controlPressed(*control, scene);
  return std::nullopt;
}

void TSSimulator::tap(TSPoint point) {
  driver_->tap(point);
}

std::optional<std::string> TSSimulator::dragRow(uint32_t row, int32_t columns) {
  if (!driver_->dragRow(row, columns)) return "row " + std::to_string(row) + " holds no orb";
  return std::nullopt;
}

void TSSimulator::sceneDidChangeState(TSGameState from, TSGameState to) {
  // Bits are only added here, so a state entered and left within a single frame still satisfies a
  // waiting "until".
  if (to >= 0 && to < 32) entered_ |= 1u << to;
  const TSGameScene& scene = *driver_->scene();
  print(line("state")
            .add("from", TSSimStateName(from))
            .add("to", TSSimStateName(to))
            .add("turn", scene.turn())
            .add("score", scene.score())
            .add("combos", scene.combos()));
}

void TSSimulator::sceneDidSpawnFigure(int32_t type, SlotPosition start,
                                      const std::vector<std::shared_ptr<TSOrbNode>>& orbs) {
  print(line("spawn")
            .add("figure", type)
            .add("column", start.x)
            .add("row", start.y)
            .add("tokens", tokensOf(orbs)));
}

void TSSimulator::sceneDidRemoveMatch(const std::vector<std::shared_ptr<TSOrbNode>>& orbs,
                                      const std::vector<uint32_t>& values, uint32_t sum,
                                      uint32_t combos) {
  print(line("remove")
            .add("tokens", tokensOf(orbs))
            .add("values", values)
            .add("sum", sum)
            .add("combos", combos));
}

void TSSimulator::sceneDidRunBomb(int32_t type, SlotPosition slot,
                                  const std::vector<std::shared_ptr<TSOrbNode>>& orbs) {
  print(line("bomb")
            .add("type", type)
            .add("column", slot.x)
            .add("row", slot.y)
            .add("tokens", tokensOf(orbs)));
}

void TSSimulator::sceneDidScore(uint32_t delta, uint32_t score) {
  print(line("score").add("delta", delta).add("score", score));
}

void TSSimulator::sceneDidReachLevel(uint32_t level) {
  print(line("level").add("level", level));
}

// Printed when the scene itself ends the game; the "end" line of printEnd comes whatever state the
// game is in.
void TSSimulator::sceneDidEndGame(uint32_t score, uint32_t level, uint32_t turn) {
  print(line("gameover").add("score", score).add("level", level).add("turn", turn));
}
