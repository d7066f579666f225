// The heads-up display: layout at creation and the score, level and bar updates.
#include "presentation/hud_node.h"

#include <cstdio>
#include <utility>

#include "engine/action.h"
#include "model/helpers.h"
#include "presentation/colors.h"
#include "presentation/formatters.h"
#include "presentation/more_actions.h"

namespace {

constexpr const char* kHudFont = "HelveticaNeue-UltraLight";
constexpr const char* kDebugFont = "Courier New";

/// Height of the level bar before scaling.
constexpr float kBarHeight = 4;
/// Colours of the high-score blink.
TSColor blinkOrange() {
  return colorWithR(221, 128, 3);
}
TSColor blinkLightGrey() {
  return colorWithR(168, 168, 168);
}

// Both alignments are centred, so the position given to a label is its middle and stays so
// whatever text it shows later.
std::shared_ptr<TSLabelNode> bigLabel(float fontSize) {
  auto label = TSLabelNode::labelNodeWithFontNamed(kHudFont);
  label->setFontSize(fontSize);
  label->setFontColor(TSGrayTextColor());
  label->setHorizontalAlignmentMode(TSLabelHorizontalAlignmentModeCenter);
  label->setVerticalAlignmentMode(TSLabelVerticalAlignmentModeCenter);
  return label;
}

/// The high-score line for an already formatted score.
std::string hiScoreLine(const std::string& formatted) {
  return "HI: " + formatted;
}

}  // namespace

std::shared_ptr<TSHudNode> TSHudNode::hudWithSize(TSContextRef context, TSSize size,
                                                  std::function<uint32_t()> hiScore) {
  // The constructor is protected, so std::make_shared cannot reach it. The layout is built only
  // once a shared_ptr owns the node.
  std::shared_ptr<TSHudNode> hud(new TSHudNode(std::move(context), size, std::move(hiScore)));
  hud->buildLayout();
  return hud;
}

TSHudNode::TSHudNode(TSContextRef context, TSSize size, std::function<uint32_t()> hiScore)
    : TSContextual(std::move(context)), screenSize_(size), hiScore_(std::move(hiScore)) {}

void TSHudNode::buildLayout() {
  // y grows upwards, so heights are taken down from h. At scale 1 and h = 568 the bars sit at 564,
  // the score at 523 and the high score at 478.
  const float w = screenSize_.width;
  const float h = screenSize_.height;
  const float s = TSScaleFactor(device());
  setZPosition(0.1f);

  fillBarBkg_ = TSSpriteNode::spriteNodeWithColor(TSFillBarBackgroundColor(), {w, kBarHeight * s});
  fillBarBkg_->setAnchorPoint({0, 0});
  fillBarBkg_->setPosition({0, barY()});
  fillBarBkg_->setZPosition(0.8f);

  fillBar_ = TSSpriteNode::spriteNodeWithColor(TSFillBarColor(), {w, kBarHeight * s});
  // Anchored at its right edge, the bar keeps its full width and is slid sideways to show
  // progress. It starts at x = 0, wholly off the left side.
  fillBar_->setAnchorPoint({1, 0});
  fillBar_->setPosition({0, barY()});
  fillBar_->setZPosition(0.8f);

  // The labels are still empty here, so their own heights count as 0.
  const float scoreY = h - 45 * s;
  scoreLabel_ = bigLabel(54 * s);
  scoreLabel_->setPosition({w / 2, scoreY});

  levelLabel_ = bigLabel(54 * s);
  // The level waits one screen to the right of the score: with w = 320 it stands at 480, the score
  // at 160.
  levelLabel_->setPosition({w / 2 + w, scoreY});

  hiScoreLabel_ = bigLabel(27 * s);
  hiScoreLabel_->setPosition({w / 2, scoreY - 45 * s});
  // The callback must not be empty: calling an empty std::function throws, and here that would
  // happen during creation.
  hiScoreLabel_->setText(hiScoreLine(TSFormattedScorePadded(hiScore_())));

  debugLabel_ = TSLabelNode::labelNodeWithFontNamed(kDebugFont);
  debugLabel_->setFontSize(14 * s);
  debugLabel_->setFontColor(TSColor::black());
  debugLabel_->setHorizontalAlignmentMode(TSLabelHorizontalAlignmentModeLeft);
  debugLabel_->setPosition({4 * s, h - 40 * s});

  // Equal z: later children draw on top, so the bar covers its background.
  addChild(scoreLabel_);
  addChild(levelLabel_);
  addChild(hiScoreLabel_);
  addChild(fillBarBkg_);
  addChild(fillBar_);
  addChild(debugLabel_);
}

// The bottom edge of both strips. Their anchors have y = 0, so their upper edge meets the top of
// the screen.
float TSHudNode::barY() const {
  return screenSize_.height - kBarHeight * TSScaleFactor(device());
}

void TSHudNode::displayScore(uint32_t score) {
  const std::string text = TSFormattedScorePadded(score);
  scoreLabel_->setText(text);
  // A score equal to the high score is not a new one. The callback is asked afresh on each call,
  // so the high-score line is rewritten only while it still reports less than the score.
  if (score <= hiScore_()) return;
  if (!hiScoreBeaten_) {
    // Two action objects used several times: each keeps the start colour of its first run, so
    // every orange fade starts from the label's first colour and every grey one from orange.
    auto toOrange = MoreActions::colorizeLabelWithColor(blinkOrange(), 0.4);
    auto toGrey = MoreActions::colorizeLabelWithColor(blinkLightGrey(), 0.4);
    // Five fades of 0.4 s take 2 s, and the odd count leaves the line orange.
    hiScoreLabel_->runAction(TSAction::sequence({toOrange, toGrey, toOrange, toGrey, toOrange}));
  }
  // Set after the blink check, so later record scores skip the animation but still rewrite the
  // line.
  hiScoreBeaten_ = true;
  hiScoreLabel_->setText(hiScoreLine(text));
}

void TSHudNode::displayLevel(uint32_t level) {
  char text[32];
  // The cast matches %lu whatever type uint32_t is. The longest text, "LEVEL 4294967295", is 16
  // characters and fits the buffer.
  std::snprintf(text, sizeof text, "LEVEL %lu", static_cast<unsigned long>(level));
  levelLabel_->setText(text);
}

// The fraction is not clamped. With a width of 320, 0.25 puts the right edge at 80, so the bar
// spans -240 to 80.
void TSHudNode::setFillBarTo(float fraction) {
  fillBar_->setPosition({fraction * screenSize_.width, barY()});
}

void TSHudNode::moveFillBarTo(float fraction) {
  auto move = TSAction::moveTo({fraction * screenSize_.width, barY()}, 0.4);
  move->setTimingMode(TSActionTimingEaseInEaseOut);
  fillBar_->runAction(move);
}

void TSHudNode::switchHudMode() {
  const float w = screenSize_.width;
  // A relative move serves both labels. With w = 320 the incoming one goes from 480 to 160 and the
  // outgoing one from 160 to -160.
  auto slide = TSAction::moveBy({-w, 0}, 0.8);
  slide->setTimingMode(TSActionTimingEaseInEaseOut);
  std::shared_ptr<TSLabelNode> incoming, outgoing;
  if (hudMode_ == TSHudModeLevel) {
    incoming = scoreLabel_;
    outgoing = levelLabel_;
    // The mode changes as the slide starts, so for the next 0.8 s it already names the label on
    // its way in.
    hudMode_ = TSHudModeScore;
  } else if (hudMode_ == TSHudModeScore) {
    incoming = levelLabel_;
    outgoing = scoreLabel_;
    hudMode_ = TSHudModeLevel;
  } else {
    return;
  }
  incoming->runAction(slide);
  // Held weakly so that the completion does not keep the label alive.
  std::weak_ptr<TSLabelNode> weakOutgoing = outgoing;
  outgoing->runAction(slide, [weakOutgoing, w] {
    // Back out of view on the right, ready to come in again.
    if (auto label = weakOutgoing.lock()) label->setPosition({1.5f * w, label->position().y});
  });
}

void TSHudNode::showLevelForAMoment() {
  // A call while the level is showing does nothing, so it does not extend the two seconds.
  if (hudMode_ != TSHudModeScore) return;
  switchHudMode();
  std::weak_ptr<TSNode> weakSelf = weak_from_this();
  // The wait starts together with the slide in: 0.8 s of sliding, 1.2 s at rest, then the slide
  // back.
  runAction(TSAction::waitForDuration(2.0), [weakSelf] {
    // weak_from_this() comes from the TSNode base, hence the cast back to the type of this same
    // object.
    if (auto self = weakSelf.lock()) static_cast<TSHudNode&>(*self).switchHudMode();
  });
}

void TSHudNode::highlightTopDisplay() {
  int32_t red = 0, green = 0, blue = 0, alpha = 0;
  const TSColor grey = TSGrayTextColor();
  getIntegerRed(grey, &red, &green, &blue, &alpha);
  // 118 + 100 gives 218. The sum is not clamped, so a base grey above 155 would pass 255.
  const TSColor bright = colorWithR(red + 100, green + 100, blue + 100);
  for (const auto& label : {scoreLabel_, levelLabel_}) {
    // Each label needs fades of its own, because a colorizeLabelWithColor action keeps the start
    // colour of the first label it runs on.
    label->runAction(TSAction::sequence({MoreActions::colorizeLabelWithColor(bright, 0.125),
                                         MoreActions::colorizeLabelWithColor(grey, 0.125)}));
  }
}

// The move is relative and purely vertical, so the fill bar keeps its horizontal progress while it
// lifts.
void TSHudNode::hideLevelBar() {
  // 4 points, not scaled: on a tablet the 8-point strip lifts only halfway.
  for (const auto& bar : {fillBar_, fillBarBkg_}) {
    bar->runAction(TSAction::moveBy({0, kBarHeight}, 0.3));
  }
}

// Works out to h - 89 * s, for instance 479 for a height of 568 at scale 1. The slides change only
// x, so the result is the same in either mode.
float TSHudNode::minHeightForSwitchHud() const {
  return scoreLabel_->position().y - 44 * TSScaleFactor(device());
}

void TSHudNode::printDebugLabel(const std::string& text) {
  (void)text;
}
