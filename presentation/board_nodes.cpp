// The nodes and shared actions every board makes at creation: the top gradient, the extra-score
// banner and its label, and the cached highlight and blast actions.
#include "engine/action.h"
#include "engine/label_node.h"
#include "engine/sprite_node.h"
#include "model/board.h"
#include "model/helpers.h"
#include "presentation/colors.h"

namespace {

// Fade out over 0.4 s, easing in, then leave the board.
std::shared_ptr<TSAction> blastAction() {
  // runBomb only adds its sprite and starts this action, so the last step is what takes the sprite
  // off the board.
  auto blast =
      TSAction::sequence({TSAction::fadeOutWithDuration(0.4), TSAction::removeFromParent()});
  blast->setTimingMode(TSActionTimingEaseIn);
  return blast;
}

}  // namespace

// Each board's own: boards of games on other threads never share them.
void TSGameBoard::setupCachedActions() {
  TSBoardCachedActions& actions = cachedActions_;
  actions.highlightIn = TSAction::fadeInWithDuration(0.17);
  actions.highlightOut = TSAction::fadeOutWithDuration(0.17);
  actions.columnBlast = blastAction();
  actions.rowBlast = blastAction();
  actions.rectBlast = blastAction();
  actions.colorBlast = blastAction();
}

void TSGameBoard::makeEffectNodes() {
  TSSize scene = sceneSize();
  float slot = slotEdge(device());

  topGradientNode_ = TSSpriteNode::spriteNodeWithImageNamed(*context().textures, "TopGradient");
  topGradientNode_->setAnchorPoint({0, 1});
  topGradientNode_->setPosition({0, scene.height});
  topGradientNode_->setHidden(true);
  topGradientNode_->setAlpha(0);
  topGradientNode_->setColorBlendFactor(1);
  topGradientNode_->setZPosition(0.05f);
  addChild(topGradientNode_);

  extraScoreBkg_ = TSSpriteNode::spriteNodeWithColor(TSShadeColor(), {scene.width, 2 * slot});
  extraScoreBkg_->setPosition(
      {scene.width * 0.5f, (static_cast<float>(rowsNumber_) - 3.0f) * slot});
  extraScoreBkg_->setZPosition(1);
  extraScoreBkg_->setHidden(true);
  addChild(extraScoreBkg_);

  extraScoreLabel_ = TSLabelNode::labelNodeWithFontNamed("HelveticaNeue-UltraLight");
  extraScoreLabel_->setFontSize(36 * TSScaleFactor(device()));
  extraScoreLabel_->setFontColor(TSGrayTextColor());
  extraScoreLabel_->setHorizontalAlignmentMode(TSLabelHorizontalAlignmentModeCenter);
  extraScoreLabel_->setVerticalAlignmentMode(TSLabelVerticalAlignmentModeCenter);
  extraScoreLabel_->setName("extraScoreLabel");
  extraScoreBkg_->addChild(extraScoreLabel_);
}
