// The board's row effects while the player holds a row: the shaded bar and the white flash.
#include <cstdio>
#include <string>

#include "engine/action.h"
#include "engine/sprite_node.h"
#include "model/board.h"
#include "presentation/colors.h"
#include "presentation/seeing_aids.h"

namespace {

std::string highlightSpriteName(uint32_t row) {
  char name[32];
  std::snprintf(name, sizeof name, "HighlightSprite-%02lu", static_cast<unsigned long>(row));
  return name;
}

// The bar of the row chosen with the keys; a fading one is renamed so that it is not found again.
constexpr const char* kFocusSpriteName = "KeyFocusSprite";
constexpr const char* kFadingFocusSpriteName = "KeyFocusSprite-fading";

// With calm flashes a row glows at most once per third of a second; the key marks the wait.
constexpr const char* kCalmRowFlashKey = "kCalmRowFlash";
constexpr double kCalmRowFlashGap = 1.0 / 3.0;

}  // namespace

std::shared_ptr<TSSpriteNode> TSGameBoard::createHighlightSpriteAtRowNum(uint32_t row) {
  auto sprite =
      TSSpriteNode::spriteNodeWithColor(TSShadeColor(), {sceneSize().width, slotEdge(device())});
  sprite->setAnchorPoint({0, 0.5f});
  sprite->setZPosition(0.4f);
  // The bar follows where the row's orbs are drawn, not their slots; a row without orbs (never
  // held by the player) falls back to its slot's centre.
  const auto orbs = getRowNum(row);
  float y = positionOfSlot(device(), {0, row}).y;
  if (!orbs.empty()) {
    float sum = 0;
    for (const auto& orb : orbs) sum += orb->position().y;
    y = sum / static_cast<float>(orbs.size());
  }
  sprite->setPosition({0, y});
  sprite->setHidden(true);
  return sprite;
}

void TSGameBoard::showHighlightAtRowNum(uint32_t row) {
  auto sprite = createHighlightSpriteAtRowNum(row);
  sprite->setName(highlightSpriteName(row));
  sprite->setHidden(false);
  sprite->setAlpha(0);
  addChild(sprite);
  sprite->runAction(cachedActions().highlightIn);
}

void TSGameBoard::hideHighlightAtRowNum(uint32_t row) {
  auto sprite = childNodeWithName(highlightSpriteName(row));
  if (!sprite) return;
  sprite->removeAllActions();
  std::weak_ptr<TSNode> weakSprite = sprite;
  sprite->runAction(cachedActions().highlightOut, [weakSprite] {
    if (auto node = weakSprite.lock()) node->removeFromParent();
  });
}

void TSGameBoard::highlightOrbsAtRow(uint32_t row) {
  if (!TSCalmFlashesEnabled(settings())) {
    for (const auto& orb : getRowNum(row)) orb->highlightWithColor(TSColor::white(), 0);
    return;
  }
  if (actionForKey(kCalmRowFlashKey)) return;
  runAction(TSAction::waitForDuration(kCalmRowFlashGap), kCalmRowFlashKey);
  for (const auto& orb : getRowNum(row)) orb->glowWithColor(TSColor::white());
}

void TSGameBoard::showFocusAtRowNum(uint32_t row) {
  if (auto shown = childNodeWithName(kFocusSpriteName)) {
    shown->setPosition({0, createHighlightSpriteAtRowNum(row)->position().y});
    return;
  }
  auto sprite = createHighlightSpriteAtRowNum(row);
  sprite->setName(kFocusSpriteName);
  sprite->setHidden(false);
  sprite->setAlpha(0);
  addChild(sprite);
  sprite->runAction(cachedActions().highlightIn);
}

void TSGameBoard::hideFocus() {
  auto sprite = childNodeWithName(kFocusSpriteName);
  if (!sprite) return;
  sprite->setName(kFadingFocusSpriteName);
  sprite->removeAllActions();
  std::weak_ptr<TSNode> weakSprite = sprite;
  sprite->runAction(cachedActions().highlightOut, [weakSprite] {
    if (auto node = weakSprite.lock()) node->removeFromParent();
  });
}
