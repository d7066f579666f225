// TSGameScene runs one game from the first board to game over: the turn's state machine, the
// physics glue, spawning, row dragging, scoring, saving and the removal sequences. One class,
// defined across play/scene_*.cpp by concern:
//   scene_lifecycle.cpp  creation, presentation, the per-frame update
//   scene_states.cpp     updateCurrentState, changeStateTo and each state's entry work
//   scene_physics.cpp    lock/unlock, physics speed, contacts, the spawning clamp
//   scene_spawning.cpp   resetSpawn, nextSpawn, forceSpawn
//   scene_dragging.cpp   the four touch handlers
//   scene_scoring.cpp    chain scoring, combos, level-up, game over, pause and resume
//   scene_saving.cpp     the saved line
//   scene_removal.cpp    the timed removal and bomb sequences
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/physics.h"
#include "engine/scene.h"
#include "engine/scene_view.h"
#include "engine/touch.h"
#include "model/board.h"
#include "model/orb_types.h"
#include "play/game_screen.h"
#include "play/game_state_names.h"
#include "play/scoring.h"
#include "services/game_context.h"

class TSOrbsFigure;
class TSLevelsManager;
class TSHudNode;
class TSTutorialNode;
class TSGameSceneObserver;
class TSClock;

using TSOrbList = std::vector<TSOrbRef>;

/// Seconds of the single-precision constants the scene's timing uses.
inline constexpr double kSpawnInterval = 0.4f;
inline constexpr double kSlideBackDuration = 0.2f;
inline constexpr double kDoubleTapWindow = 0.4f;
inline constexpr double kFirstFrameStep = 1.0f / 60.0f;

/// The scene of one game.
class TSGameScene : public TSScene,
                    public TSBoardGame,
                    public TSPhysicsContactDelegate,
                    public TSTouchDelegate,
                    public TSContextual {
 public:
  /// A new game scene of the given size for the given screen, in its context; restores a saved
  /// game if the context's store holds one.
  static std::shared_ptr<TSGameScene> sceneWithSize(TSGameContextRef context, TSSize size,
                                                    std::weak_ptr<TSGameScreen> screen);
  ~TSGameScene() override;

  // Presentation and the frame.
  /// Registers the scene, then the tutorial, with the touch dispatcher.
  void didMoveToView(TSSceneView& view) override;
  /// Unregisters the scene, then the tutorial.
  void willMoveFromView(TSSceneView& view) override;
  /// Per-frame entry with the platform time in seconds.
  void update(double currentTime) override;
  /// Advances the state machine by a time step.
  void updateCurrentState(double dt);
  /// Stores the new state, tells the board and runs the state's entry work.
  void changeStateTo(TSGameState newState);

  // Physics and settling.
  /// Locks the board against dragging and starts physics.
  void lockBoard();
  /// Unlocks the board and stops physics.
  void unlockBoard();
  /// World speed 1.
  void enablePhysics();
  /// World speed 0; bodies keep their velocities.
  void disablePhysics();
  /// Passes a contact to the orbs it involves.
  void didBeginContact(const TSPhysicsContact& contact) override;
  /// Holds orbs to their columns while figures arrive.
  void didSimulatePhysics() override;

  // Spawning.
  /// Clears the phase and draws the number of figures of the next one.
  void resetSpawn();
  /// Drops one figure.
  void nextSpawn();
  /// Starts a one-figure phase at once (double tap), with a bonus.
  void forceSpawn();

  // Row dragging.
  /// Claims a touch: pause tap, or taking hold of a row in the resting state.
  bool touchBegan(const TSTouch& touch) override;
  /// Drags the selected row with wrap-around.
  void touchMoved(const TSTouch& touch) override;
  /// Counts taps and lets the row slide into its columns.
  void touchEnded(const TSTouch& touch) override;
  /// The same as touchEnded.
  void touchCancelled(const TSTouch& touch) override;

  // Scoring, levels, pause and game over.
  /// Adds points to the score and tells the display and the managers.
  void increaseScore(uint32_t points);
  /// Books orbs just taken off the board towards the level bar.
  void addDestroyedOrbs(const TSOrbList& orbs);
  /// Advances to the next level.
  void nextLevel();
  /// The combo word for a move of n matches and bombs, none below 2.
  static std::optional<std::string> textForComboOfSize(uint32_t n) {
    return TSTextForComboOfSize(n);
  }
  /// Books the finished game and shows the game-over view.
  void gameOver();
  /// Stops the state machine and shows the pause menu.
  void pauseGame();
  /// Resumes after the screen's closing animation.
  void resumeGame();

  // Saved game.
  /// Writes the saved line to the settings store, except during game over.
  void save();
  /// Reads the saved line into score, turn, progress, level and boardSavedString.
  void loadSavedGame();
  /// The saved line for the current game: five fields and their digest.
  std::string savedGameLine() const;

  // The board's view of its game.
  TSSize boardSceneSize() const override;
  LevelSpec boardCurrentLevel() const override;
  TSOrbStatisticsSink* boardStatisticsSink() const override;

  /// The context the game runs in: its store, clock, random source and managers.
  const TSGameContext& gameContext() const { return *gameContext_; }

  // Properties: plain access to the fields under their own names.
  std::shared_ptr<TSLevelsManager> levelsManager() const { return levelsManager_; }
  std::shared_ptr<TSGameScreen> gameViewController() const { return gameViewController_.lock(); }
  double lastTimeInterval() const { return lastTimeInterval_; }
  uint32_t score() const { return score_; }
  void setScore(uint32_t v) { score_ = v; }
  uint32_t turn() const { return turn_; }
  void setTurn(uint32_t v) { turn_ = v; }
  uint32_t orbsDestroyed() const { return orbsDestroyed_; }
  void setOrbsDestroyed(uint32_t v) { orbsDestroyed_ = v; }
  uint32_t combos() const { return combos_; }
  void setCombos(uint32_t v) { combos_ = v; }
  TSGameState state() const { return state_; }
  /// Stores the state only; state changes go through changeStateTo.
  void setState(TSGameState s) { state_ = s; }
  std::shared_ptr<TSGameBoard> board() const { return board_; }
  bool gamePaused() const { return gamePaused_; }
  /// True when the next frames show what this one does: the game paused, physics frozen, no
  /// action or timer running.
  bool isStill() const {
    return gamePaused_ && physicsWorld().speed() == 0 && !hasActionsInSubtree() && !hasTimers();
  }
  void setGamePaused(bool v) { gamePaused_ = v; }
  bool boardLocked() const { return boardLocked_; }
  bool orbsMovingBack() const { return orbsMovingBack_; }
  bool spawnPerformed() const { return spawnPerformed_; }
  const std::optional<TSOrbList>& selectedRow() const { return selectedRow_; }
  int32_t selectedRowNum() const { return selectedRowNum_; }
  SlotPosition startSlotPos() const { return startSlotPos_; }
  double initialDelayTimer() const { return initialDelayTimer_; }
  bool orbsInitiallySpawned() const { return orbsInitiallySpawned_; }
  double spawnTimer() const { return spawnTimer_; }
  void setSpawnTimer(double v) { spawnTimer_ = v; }
  int32_t spawnNumber() const { return spawnNumber_; }
  void setSpawnNumber(int32_t v) { spawnNumber_ = v; }
  bool spawnForced() const { return spawnForced_; }
  void setSpawnForced(bool v) { spawnForced_ = v; }
  bool wasMultispawn() const { return wasMultispawn_; }
  void setWasMultispawn(bool v) { wasMultispawn_ = v; }
  std::shared_ptr<TSOrbsFigure> lastSpawnFigure() const { return lastSpawnFigure_; }
  void setLastSpawnFigure(std::shared_ptr<TSOrbsFigure> f) { lastSpawnFigure_ = std::move(f); }
  SlotPosition lastSpawnSlotPos() const { return lastSpawnSlotPos_; }
  void setLastSpawnSlotPos(SlotPosition s) { lastSpawnSlotPos_ = s; }
  const TSOrbList& recentlySpawnedOrbs() const { return recentlySpawnedOrbs_; }
  double lastTapTime() const { return lastTapTime_; }
  void setLastTapTime(double v) { lastTapTime_ = v; }
  double orbsMutatingTimer() const { return orbsMutatingTimer_; }
  std::shared_ptr<TSHudNode> hud() const { return hud_; }
  std::shared_ptr<TSTutorialNode> tutorial() const { return tutorial_; }
  const std::optional<std::string>& boardSavedString() const { return boardSavedString_; }
  /// One line for the player about how this game started, or empty: a saved game of the other
  /// device class was kept for that class and this one starts new.
  const std::string& notice() const { return notice_; }

  /// The clock taps are timed by, instead of the context's (a recording's own).
  void setTapClock(std::shared_ptr<TSClock> clock) { tapClock_ = std::move(clock); }

  /// Who hears of the game's events (the simulator, tests); held weakly, may be none.
  void setObserver(std::weak_ptr<TSGameSceneObserver> observer) { observer_ = std::move(observer); }
  std::shared_ptr<TSGameSceneObserver> observer() const { return observer_.lock(); }

 protected:
  TSGameScene(TSGameContextRef context, TSSize size, std::weak_ptr<TSGameScreen> screen);

 private:
  void initWithSize(TSSize size);
  void keepSavedGameForItsDevice();
  void enterState(TSGameState newState);
  void enterRemoving();
  void enterMatching();
  void updateBoard(double dt);
  void updateSpawning(double dt);
  void updateFalling();
  void updateMatching(double dt);
  void runRemovalSequence(const std::vector<TSMatch>& matches);
  void runBombSequence();
  LevelSpec currentLevel() const;

  TSGameContextRef gameContext_;
  std::shared_ptr<TSLevelsManager> levelsManager_;
  std::weak_ptr<TSGameScreen> gameViewController_;
  double lastTimeInterval_ = 0;
  uint32_t score_ = 0;
  uint32_t turn_ = 1;
  uint32_t orbsDestroyed_ = 0;
  uint32_t combos_ = 0;
  TSGameState state_ = TSGameStateBeginning;
  std::shared_ptr<TSGameBoard> board_;
  bool gamePaused_ = false;
  bool boardLocked_ = true;
  bool orbsMovingBack_ = false;
  bool spawnPerformed_ = false;
  std::optional<TSOrbList> selectedRow_;
  int32_t selectedRowNum_ = -1;
  SlotPosition startSlotPos_ = kNoSlot;
  double initialDelayTimer_ = 0;
  bool orbsInitiallySpawned_ = false;
  double spawnTimer_ = kSpawnInterval;
  int32_t spawnNumber_ = 0;
  bool spawnForced_ = false;
  bool wasMultispawn_ = false;
  std::shared_ptr<TSOrbsFigure> lastSpawnFigure_;
  SlotPosition lastSpawnSlotPos_ = kNoSlot;
  TSOrbList recentlySpawnedOrbs_;
  double lastTapTime_ = 0;
  double orbsMutatingTimer_ = 0.1;
  std::shared_ptr<TSHudNode> hud_;
  std::shared_ptr<TSTutorialNode> tutorial_;
  std::optional<std::string> boardSavedString_;
  std::string notice_;
  std::weak_ptr<TSGameSceneObserver> observer_;
  std::shared_ptr<TSClock> tapClock_;
  uint32_t hiScoreAtStart_ = 0;  // the high score when the game began
};
