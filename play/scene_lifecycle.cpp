// The game scene's creation, its presentation in a view and the per-frame entry point.
#include <memory>

#include "engine/touch.h"
#include "model/board.h"
#include "model/helpers.h"
#include "model/levels.h"
#include "model/slot_geometry.h"
#include "play/game_scene.h"
#include "play/saved_game.h"
#include "presentation/hud_node.h"
#include "presentation/tutorial_node.h"
#include "services/scores_manager.h"
#include "services/stats_manager.h"

// Builds a scene in two stages, connects it to touches while a view shows it, and turns platform
// times into steps for the state machine. The constructor only stores what it is given; the set-up
// waits until a shared pointer owns the scene, because shared_from_this needs one. A stored game
// is loaded before the board and the HUD are filled, so both start from its values. The small
// methods at the end answer the board's questions about the scene.
std::shared_ptr<TSGameScene> TSGameScene::sceneWithSize(TSGameContextRef context, TSSize size,
                                                        std::weak_ptr<TSGameScreen> screen) {
  std::shared_ptr<TSGameScene> scene(new TSGameScene(std::move(context), size, std::move(screen)));
  scene->initWithSize(size);
  return scene;
}

TSGameScene::TSGameScene(TSGameContextRef context, TSSize size, std::weak_ptr<TSGameScreen> screen)
    : TSScene(size),
      TSContextual(context),
      gameContext_(std::move(context)),
      gameViewController_(std::move(screen)) {}

// The physics world was given a plain `this`, which must not outlast the scene. Touches are
// removed here too, for a scene destroyed without passing through willMoveFromView.
TSGameScene::~TSGameScene() {
  physicsWorld().setContactDelegate(nullptr);
  context().touches->removeDelegate(this);
}

// The creation steps after the scene exists, since the board links back to it.
void TSGameScene::initWithSize(TSSize size) {
  // Comes before the check below, which must see the settings as this call leaves them.
  keepSavedGameForItsDevice();
  const bool saved = TSSavedGameExists(settings());
  setBackgroundColor(TSColor::white());
  lastTimeInterval_ = 0;
  lastTapTime_ = 0;
  turn_ = 1;
  combos_ = 0;
  orbsDestroyed_ = 0;
  score_ = 0;
  state_ = TSGameStateBeginning;
  gamePaused_ = false;

  auto self = std::static_pointer_cast<TSGameScene>(shared_from_this());
  board_ = TSGameBoard::boardWithGame(sharedContext(), std::weak_ptr<TSBoardGame>(self));

  boardLocked_ = true;
  spawnPerformed_ = false;
  selectedRow_.reset();
  selectedRowNum_ = -1;
  startSlotPos_ = kNoSlot;
  orbsMutatingTimer_ = 0.1;
  orbsMovingBack_ = false;
  levelsManager_ = std::make_shared<TSLevelsManager>();
  hiScoreAtStart_ = gameContext_->scores->hiScore();

  if (saved) {
    loadSavedGame();
    // Orbs placed off the board would fall beside the walls forever and the board would never
    // settle: such tokens (never written by the game) are left out.
    const auto columns = static_cast<uint32_t>(columnsNumber(device()));
    board_->loadSavedBoard(
        TSBoardTextOnTheBoard(boardSavedString_.value_or(""), columns, 4 * board_->rowsNumber()));
  } else {
    board_->generateNewForLevel(levelsManager_->currentLevel());
  }

  initialDelayTimer_ = 0;
  orbsInitiallySpawned_ = false;
  resetSpawn();

  // The closure holds the scores manager and not the scene: the scene owns the HUD, so holding it
  // back would make a cycle.
  hud_ = TSHudNode::hudWithSize(sharedContext(), size,
                                [scores = gameContext_->scores] { return scores->hiScore(); });
  hud_->displayScore(score_);
  hud_->displayLevel(levelsManager_->levelNumber());
  addChild(board_);
  addChild(hud_);
  // Both counts are cast before dividing, so 30 orbs of 120 fill 0.25 of the bar.
  hud_->setFillBarTo(static_cast<float>(orbsDestroyed_) /
                     static_cast<float>(levelsManager_->currentLevel().orbsToNextLevel));

  tutorial_ = TSTutorialNode::tutorialWithSize(sharedContext(), size, board_);
  addChild(tutorial_);

  // Phones keep the world's own gravity. On a tablet x is scaled from it, while y is a scaled
  // -10.2 whatever it was before.
  if (TSIsTablet(device())) {
    const TSVector gravity = physicsWorld().gravity();
    const TSSize scaled = TSScaledSize(device(), gravity.dx, -10.2f);
    physicsWorld().setGravity({scaled.width, scaled.height});
  }
  physicsWorld().setContactDelegate(this);

  if (saved) {
    enablePhysics();
  } else {
    disablePhysics();
  }
}

void TSGameScene::didMoveToView(TSSceneView& view) {
  (void)view;
  auto self = std::static_pointer_cast<TSGameScene>(shared_from_this());
  context().touches->addTargetedDelegate(std::static_pointer_cast<TSTouchDelegate>(self), 0, true);
  tutorial_->registerTouchDelegate();
}

void TSGameScene::willMoveFromView(TSSceneView& view) {
  (void)view;
  context().touches->removeDelegate(this);
  tutorial_->unregisterTouchDelegate();
}

void TSGameScene::update(double currentTime) {
  const double previous = lastTimeInterval_;
  // Stored even while paused, so the first step after a pause covers one frame and not the whole
  // pause.
  lastTimeInterval_ = currentTime;
  if (gamePaused_) return;
  double dt = currentTime - previous;
  // lastTimeInterval_ starts at 0, so a first frame at 1000.02 would give a step of 1000.02 s;
  // like any gap over one second, it becomes kFirstFrameStep.
  if (dt > 1.0) dt = kFirstFrameStep;
  updateCurrentState(dt);
}

TSOrbStatisticsSink* TSGameScene::boardStatisticsSink() const {
  return gameContext_->stats.get();
}

TSSize TSGameScene::boardSceneSize() const {
  return size();
}

LevelSpec TSGameScene::boardCurrentLevel() const {
  return currentLevel();
}

LevelSpec TSGameScene::currentLevel() const {
  // The board is created before levelsManager_, so a level asked for in between comes from the
  // table's first entry.
  return levelsManager_ ? levelsManager_->currentLevel() : kLevelTable[0];
}
