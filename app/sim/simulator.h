// The headless simulator: the real game scene driven frame by frame, with every event it
// reports printed as one JSON object per line.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/keyboard_player.h"
#include "app/sim/json_line.h"
#include "app/sim/options.h"
#include "app/sim/script.h"
#include "play/headless_driver.h"
#include "play/scene_observer.h"

class TSRandomSource;
class TSRecordingAudioEngine;
class TSSettingsStore;
class TSSimService;

/// Exit statuses of the simulator.
enum TSSimExit : int {
  TSSimExitOk = 0,
  TSSimExitCommandFailed = 1,
  TSSimExitBadArguments = 2,
  TSSimExitInvariantBroken = 3,
  TSSimExitDataFolderBusy = 5,
};

/// One simulator run: its services, its driver and its output.
class TSSimulator : public TSGameSceneObserver, public std::enable_shared_from_this<TSSimulator> {
 public:
  /// A simulator; its driver's screen is `screen` when given (a replay's).
  TSSimulator(TSSimOptions options, std::FILE* out,
              std::shared_ptr<TSRecordingGameScreen> screen = nullptr);
  ~TSSimulator() override;

  /// Installs the run's services and stores the saved game and tutorial state it was given;
  /// an error text when the options cannot be used.
  std::optional<std::string> setUp();
  /// Makes a new scene, drawing from a random source of its own (game k of the run is seeded
  /// with the run's seed + k - 1, or as a player's game), and prints the start event.
  void startGame();
  /// The seed of the game under way (the run's seed before the first).
  uint64_t gameSeed() const { return gamesStarted_ > 0 ? gameSeed_ : options_.seed; }
  /// Prints the start event of the driver's scene (with its seed, the game's by default) and
  /// listens to it.
  void printStart(std::optional<uint64_t> seed = std::nullopt);
  /// Called before a game's scene is made and once it is, before its start event (a recorder
  /// attaches here).
  /// Called before every script command; an error text stops the command (a recorder refuses
  /// what it cannot record, and notes pause, resume and save).
  void setCommandHook(std::function<std::optional<std::string>(const TSSimCommand&)> hook) {
    commandHook_ = std::move(hook);
  }
  void setGameStartHooks(std::function<void()> before, std::function<void()> after) {
    beforeGameStart_ = std::move(before);
    onGameStart_ = std::move(after);
  }
  /// Runs a whole script; the exit status, with the failure on standard error.
  int runScript(const TSSimScript& script);
  /// Runs one command; an error text when it fails.
  std::optional<std::string> runCommand(const TSSimCommand& command);
  /// Prints the end event of the current game.
  void printEnd(uint32_t game = 0);
  /// With a service: waits for its answers and prints what it says of the player.
  void finishService();
  /// The seed of the next recorded game when it is to be a player's (--player-game, or the
  /// signed-in account of --service); nothing for the run's own seeds.
  std::optional<uint64_t> nextPlayerGameSeed();

  TSHeadlessDriver& driver() { return *driver_; }
  /// The run's settings store, and the random source of the game under way.
  const std::shared_ptr<TSSettingsStore>& store() const { return store_; }
  const std::shared_ptr<TSRandomSource>& random() const { return random_; }
  const TSSimOptions& options() const { return options_; }
  /// Starts a line with the time, the frame and the event's name.
  TSJsonLine line(const char* event) const;
  /// Prints a line, after the sounds played before it.
  void print(const TSJsonLine& line);
  /// Prints the sounds played since the last line.
  void flushSounds();
  /// Runs after every frame, once the frame's sounds are printed (the bot's checks).
  void setAfterFrame(std::function<void()> hook) { afterFrame_ = std::move(hook); }
  /// Set while the scene has entered `state` since `resetStateWatch`.
  bool hasEntered(TSGameState state) const;
  void resetStateWatch() { entered_ = 0; }

  // The scene's events.
  void sceneDidChangeState(TSGameState from, TSGameState to) override;
  void sceneDidSpawnFigure(int32_t type, SlotPosition start,
                           const std::vector<std::shared_ptr<TSOrbNode>>& orbs) override;
  void sceneDidRemoveMatch(const std::vector<std::shared_ptr<TSOrbNode>>& orbs,
                           const std::vector<uint32_t>& values, uint32_t sum,
                           uint32_t combos) override;
  void sceneDidRunBomb(int32_t type, SlotPosition slot,
                       const std::vector<std::shared_ptr<TSOrbNode>>& orbs) override;
  void sceneDidScore(uint32_t delta, uint32_t score) override;
  void sceneDidReachLevel(uint32_t level) override;
  void sceneDidEndGame(uint32_t score, uint32_t level, uint32_t turn) override;

  /// Takes hold of a row's first orb and moves it by whole columns, at most 8 points a frame.
  std::optional<std::string> dragRow(uint32_t row, int32_t columns);
  /// A tap: finger down, one frame, finger up.
  void tap(TSPoint point);

 private:
  std::optional<std::string> until(const TSSimCommand& command);
  std::optional<std::string> pressKey(const std::string& name);

  TSSimOptions options_;
  std::FILE* out_;
  std::unique_ptr<TSHeadlessDriver> driver_;
  std::unique_ptr<TSKeyboardPlayer> keys_;  ///< made by the first key command
  std::shared_ptr<TSRecordingAudioEngine> audio_;
  std::shared_ptr<TSSettingsStore> store_;
  std::shared_ptr<TSRandomSource> random_;
  std::unique_ptr<TSSimService> service_;
  uint32_t playerGamesStarted_ = 0;
  uint64_t gameSeed_ = 0;
  size_t soundsPrinted_ = 0;
  std::function<void()> afterFrame_;
  std::function<void()> beforeGameStart_, onGameStart_;
  std::function<std::optional<std::string>(const TSSimCommand&)> commandHook_;
  std::shared_ptr<TSRecordingGameScreen> screen_;
  uint32_t entered_ = 0;  // bit per state entered since the last reset
  uint64_t gamesStarted_ = 0;
};

/// Names used in the output for a state (the mutating state has none of its own).
std::string TSSimStateName(TSGameState state);
