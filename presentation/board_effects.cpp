// The board's effects above and below the orbs: overflow warning, score pop-ups and the banner.
#include <cfloat>
#include <cstdio>

#include "engine/action.h"
#include "engine/label_node.h"
#include "engine/sprite_node.h"
#include "model/board.h"
#include "model/helpers.h"
#include "presentation/colors.h"
#include "presentation/more_actions.h"

namespace {

constexpr const char* kScoreFont = "HelveticaNeue-UltraLight";
constexpr const char* kShowExtraScoreAction = "kShowExtraScoreAction";
constexpr float kScoreFontSize = 20;
/// Score pop-ups float above everything else on the board.
constexpr float kScoreZPosition = FLT_MAX;

}  // namespace

void TSGameBoard::runWarnEffect() {
  blinkTopGradientWithColor(colorWithR(255, 0, 0), 0.35f, 2.0);
}

void TSGameBoard::blinkTopGradientWithColor(TSColor color, float maxAlpha, double duration) {
  // A blink in progress is neither restarted nor queued.
  if (topGradientNode_->hasActions()) return;
  topGradientNode_->setHidden(false);
  topGradientNode_->setAlpha(0);
  topGradientNode_->setColor(color);
  topGradientNode_->runAction(
      TSAction::sequence({TSAction::fadeAlphaTo(maxAlpha, duration / 2),
                          TSAction::fadeOutWithDuration(duration / 2), MoreActions::hide()}));
}

void TSGameBoard::showScore(uint32_t score, const TSOrbNode& orb) {
  TSPoint position = orb.position();
  if (orb.bombType() == TSBombTypeRect) {
    // A rect bomb clears three rows: its points go in the middle of the row above it.
    const SlotPosition slot = orb.slotPosition();
    position = {sceneSize().width / 2, positionOfSlot(device(), {slot.x, slot.y + 1}).y};
  }
  showScore(score, position, TSDarkTextColor(), kScoreFontSize);
}

void TSGameBoard::showScore(uint32_t score, TSPoint position, TSColor fontColor, float size) {
  char text[32];
  std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(score));
  auto label = TSLabelNode::labelNodeWithFontNamed(kScoreFont);
  label->setFontSize(size * TSScaleFactor(device()));
  label->setFontColor(fontColor);
  label->setHorizontalAlignmentMode(TSLabelHorizontalAlignmentModeCenter);
  label->setVerticalAlignmentMode(TSLabelVerticalAlignmentModeCenter);
  label->setText(text);
  label->setPosition(position);
  label->setZPosition(kScoreZPosition);
  addChild(label);
  label->runAction(
      TSAction::sequence({TSAction::fadeOutWithDuration(0.7), TSAction::removeFromParent()}));
}

void TSGameBoard::showExtraText(const std::optional<std::string>& text) {
  if (!text) return;
  // A new text cuts the one showing short and starts the banner over.
  extraScoreBkg_->removeActionForKey(kShowExtraScoreAction);
  extraScoreBkg_->setAlpha(1);
  extraScoreLabel_->setText(*text);
  extraScoreBkg_->runAction(
      TSAction::sequence({MoreActions::show(), TSAction::waitForDuration(0.5),
                          TSAction::fadeOutWithDuration(1.4), MoreActions::hide()}),
      kShowExtraScoreAction);
}

void TSGameBoard::showExtraScore(uint32_t score) {
  char text[32];
  std::snprintf(text, sizeof text, "+%ld", static_cast<long>(score));
  showExtraText(std::string(text));
}
