// The tutorial overlay: stored state, scheduling of due events, showing and dismissing them.
#include "presentation/tutorial_node.h"

#include <algorithm>
#include <utility>

#include "engine/action.h"
#include "engine/settings_store.h"
#include "model/helpers.h"

namespace {

constexpr const char* kHighlightOrbName = "HighlightOrb";
constexpr float kOverlayAlpha = 0.9f;
constexpr double kFadeDuration = 0.5;
constexpr double kSlideDuration = 0.5;
/// Longest random wait before a label slides, so the two move slightly out of step.
constexpr float kMaxSlideDelay = 0.4f;
/// Font sizes before scaling, and the least room left at each side of a line.
constexpr float kTextSize = 21;
constexpr float kTitleSize = 25;
constexpr float kSideMargin = 8;

/// A wait of a random time, then a slide by `offset`.
std::shared_ptr<TSAction> delayedSlide(TSRandomSource& random, TSVector offset) {
  auto slide = TSAction::moveBy(offset, kSlideDuration);
  slide->setTimingMode(TSActionTimingEaseInEaseOut);
  const double delay = TSRandomFloatInRange(random, 0, kMaxSlideDelay);
  return TSAction::sequence({TSAction::waitForDuration(delay), slide});
}

/// The documented font size, or a smaller one when the widest line would not fit across the
/// screen: the installed thin faces run wider than the ones the layout was made for.
float fittedFontSize(const TSTextMeasurer& measurer, const std::vector<std::string>& lines,
                     const std::string& fontName, float size, float width) {
  float widest = 0;
  for (const auto& line : lines) {
    widest = std::max(widest, measurer.widthOfText(line, fontName, size));
  }
  return widest > width ? size * width / widest : size;
}

void storeState(TSSettingsStore& store, const std::map<std::string, bool>& state) {
  TSValue::DictionaryType dictionary;
  for (const auto& [id, shown] : state) dictionary[id] = TSValue(shown);
  store.setObject(kTSTutorialStateKey, TSValue(std::move(dictionary)));
  store.synchronize();
}

}  // namespace

std::shared_ptr<TSTutorialNode> TSTutorialNode::tutorialWithSize(
    TSContextRef context, TSSize size, const std::shared_ptr<TSGameBoard>& board) {
  (void)board;
  std::shared_ptr<TSTutorialNode> tutorial(new TSTutorialNode(std::move(context), size));
  tutorial->buildLayout();
  tutorial->initializeTutorialEvents();
  return tutorial;
}

TSTutorialNode::TSTutorialNode(TSContextRef context, TSSize size)
    : TSContextual(std::move(context)), screenSize_(size) {}

void TSTutorialNode::buildLayout() {
  const float s = TSScaleFactor(device());
  setColor(TSColor::black());
  setSize(screenSize_);
  setAnchorPoint({0, 0});
  setZPosition(1.0f);
  setAlpha(kOverlayAlpha);
  setHidden(true);

  textLabel_ = TSMultilineLabelNode::labelNodeWithFontNamed("HelveticaNeue-UltraLight");
  textLabel_->setMeasurer(textMeasurer());
  textLabel_->setFontSize(kTextSize * s);
  textLabel_->setLineSpacing(1.2f);
  textLabel_->setVerticalAlignmentMode(TSLabelVerticalAlignmentModeBottom);

  titleLabel_ = TSLabelNode::labelNodeWithFontNamed("HelveticaNeue-Medium");
  titleLabel_->setFontSize(kTitleSize * s);
  titleLabel_->setVerticalAlignmentMode(TSLabelVerticalAlignmentModeTop);

  addChild(textLabel_);
  addChild(titleLabel_);
}

void TSTutorialNode::initializeTutorialEvents() {
  eventsPassed_.clear();
  auto stored = settings().objectForKey(kTSTutorialStateKey);
  if (stored && stored->isDictionary()) {
    for (const auto& [id, value] : stored->dictionaryValue()) eventsPassed_[id] = value.boolValue();
  } else {
    // First game, or a state that is not a map: start from "nothing shown".
    eventsPassed_ = reset(settings());
  }
  allEvents_ = TSMakeTutorialEvents([this](const std::string& id) {
    auto it = eventsPassed_.find(id);
    return it != eventsPassed_.end() && it->second;
  });
}

void TSTutorialNode::afterSpawnedOrbs(const TSOrbList& spawned, const TSOrbList& all, uint32_t turn,
                                      float fill) {
  for (const auto& event : allEvents_) {
    if (event->passed()) continue;
    TSOrbRef orb = event->afterSpawnedOrbs(spawned, all, turn, fill);
    if (!event->passed()) continue;
    TSScheduledTutorialEvent entry{event, {}};
    if (orb) entry.orbs.push_back(orb);
    scheduledEvents_.push_back(std::move(entry));
  }
}

bool TSTutorialNode::isBusy() const {
  return hasActions() || textLabel_->hasActions() || titleLabel_->hasActions();
}

bool TSTutorialNode::isNextEventAvailable() const {
  return !isBusy() && !scheduledEvents_.empty();
}

float TSTutorialNode::calculateEventHeight(const TSTutorialEvent& event) const {
  const float s = TSScaleFactor(device());
  const auto& text = event.infoText();
  const float lines = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
  return kTitleSize * s + (lines + 1) * kTextSize * s * textLabel_->lineSpacing();
}

void TSTutorialNode::showNextWithDismissHandler(std::function<void()> onDismiss) {
  if (scheduledEvents_.empty()) return;
  const float w = screenSize_.width;
  const float h = screenSize_.height;
  const float s = TSScaleFactor(device());

  onDismiss_ = std::move(onDismiss);
  setHidden(false);
  setAlpha(0);
  runAction(TSAction::fadeAlphaTo(kOverlayAlpha, kFadeDuration));

  const TSScheduledTutorialEvent entry = scheduledEvents_.back();
  const TSTutorialEvent& event = *entry.event;
  eventsPassed_[event.eventID()] = true;

  // Above an orb in the lower half, below one in the upper half, so the text stays on screen.
  const float height = calculateEventHeight(event);
  float y = (h - height) / 2;
  if (!entry.orbs.empty()) {
    const float orbY = entry.orbs.front()->position().y;
    y = static_cast<double>(orbY) < static_cast<double>(h) / 2 ? orbY + 36 * s
                                                               : orbY - height - 36 * s;
  }
  const float usableWidth = w - 2 * kSideMargin * s;
  textLabel_->setText(event.infoText());
  textLabel_->setFontSize(fittedFontSize(*textMeasurer(), textLabel_->lines(),
                                         textLabel_->fontName(), kTextSize * s, usableWidth));
  textLabel_->setPosition({w / 2, y});
  titleLabel_->setText(event.title());
  titleLabel_->setFontSize(fittedFontSize(*textMeasurer(), {event.title()}, titleLabel_->fontName(),
                                          kTitleSize * s, usableWidth));
  titleLabel_->setPosition({textLabel_->position().x, y + height - kTitleSize * s});

  for (const auto& label : {std::static_pointer_cast<TSNode>(textLabel_),
                            std::static_pointer_cast<TSNode>(titleLabel_)}) {
    label->setPosition({label->position().x - w, label->position().y});
    label->runAction(delayedSlide(randomSource(), {w, 0}));
  }

  for (const auto& orb : entry.orbs) {
    auto copy = std::static_pointer_cast<TSOrbNode>(orb->copy());
    // A still picture of the orb: without its body it would fall and shove the real one.
    copy->setPhysicsBody(nullptr);
    copy->setName(kHighlightOrbName);
    copy->highlightWithColor(TSColor::white(), 1.2);
    addChild(copy);
  }
  scheduledEvents_.pop_back();
}

bool TSTutorialNode::touchBegan(const TSTouch& touch) {
  (void)touch;
  // Claimed only while an event waits: not while hidden, fading or sliding.
  if (isHidden() || isBusy()) return false;
  textLabel_->runAction(delayedSlide(randomSource(), {screenSize_.width, 0}));
  titleLabel_->runAction(delayedSlide(randomSource(), {screenSize_.width, 0}));
  std::weak_ptr<TSNode> weakSelf = weak_from_this();
  runAction(TSAction::fadeOutWithDuration(kFadeDuration), [weakSelf] {
    if (auto self = weakSelf.lock()) static_cast<TSTutorialNode&>(*self).finishDismissal();
  });
  return true;
}

void TSTutorialNode::finishDismissal() {
  if (auto handler = onDismiss_) handler();
  while (auto orb = childNodeWithName(kHighlightOrbName)) orb->removeFromParent();
  onDismiss_ = nullptr;
  setHidden(true);
}

void TSTutorialNode::synchronize() {
  storeState(settings(), eventsPassed_);
}

std::map<std::string, bool> TSTutorialNode::reset(TSSettingsStore& store) {
  std::map<std::string, bool> state;
  for (const auto& id : TSTutorialEventIDs()) state[id] = false;
  storeState(store, state);
  return state;
}

void TSTutorialNode::registerTouchDelegate() {
  auto self = std::static_pointer_cast<TSTutorialNode>(shared_from_this());
  context().touches->addTargetedDelegate(self, 0, true);
}

void TSTutorialNode::unregisterTouchDelegate() {
  context().touches->removeDelegate(this);
}
