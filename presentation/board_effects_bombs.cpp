// The blast of each bomb kind: red bars over its lines, or a wash of its colour, and the sound.
#include "engine/action.h"
#include "engine/sprite_node.h"
#include "model/board.h"
#include "model/helpers.h"
#include "presentation/colors.h"
#include "presentation/seeing_aids.h"

namespace {

TSColor blastColor() {
  return colorWithR(245, 25, 30);
}
/// Width of a row or column blast: 37 on phones, 77 on tablets.
uint32_t lineThickness(TSDeviceClass device) {
  return static_cast<uint32_t>(slotEdge(device) * 0.7f);
}
/// Height of the rect bomb's blast, three rows: 159 on phones, 330 on tablets.
uint32_t rectHeight(TSDeviceClass device) {
  return static_cast<uint32_t>(3 * slotEdge(device));
}

}  // namespace

std::shared_ptr<TSSpriteNode> TSGameBoard::createLineBombSpriteAtRowNum(uint32_t row,
                                                                        uint32_t height) {
  auto sprite = TSSpriteNode::spriteNodeWithColor(blastColor(),
                                                  {sceneSize().width, static_cast<float>(height)});
  sprite->setAnchorPoint({0, 0.5f});
  sprite->setPosition({0, positionOfSlot(device(), {0, row}).y});
  return sprite;
}

std::shared_ptr<TSSpriteNode> TSGameBoard::createColumnBombSpriteAtColumnNum(uint32_t column,
                                                                             uint32_t width) {
  auto sprite = TSSpriteNode::spriteNodeWithColor(blastColor(),
                                                  {static_cast<float>(width), sceneSize().height});
  sprite->setAnchorPoint({0.5f, 0});
  sprite->setPosition({positionOfSlot(device(), {column, 0}).x, 0});
  return sprite;
}

std::shared_ptr<TSSpriteNode> TSGameBoard::createColorBombWithColor(int32_t color) {
  // A colour without a display colour washes nothing over the board.
  auto sprite = TSSpriteNode::spriteNodeWithColor(TSOrbColorRGB(color).value_or(TSColor::clear()),
                                                  sceneSize());
  sprite->setAnchorPoint({0, 0});
  sprite->setPosition({0, 0});
  sprite->setZPosition(0.4f);
  return sprite;
}

void TSGameBoard::runBomb(int32_t bombType, const TSMatch& match, SlotPosition slot) {
  (void)match;
  if (bombType == TSBombTypeNone) return;
  const auto& actions = cachedActions();
  auto blast = [this](const std::shared_ptr<TSSpriteNode>& sprite,
                      const std::shared_ptr<TSAction>& action) {
    addChild(sprite);
    sprite->runAction(action);
  };
  switch (bombType) {
    case TSBombTypePlus:
      blast(createLineBombSpriteAtRowNum(slot.y, lineThickness(device())), actions.rowBlast);
      blast(createColumnBombSpriteAtColumnNum(slot.x, lineThickness(device())),
            actions.columnBlast);
      break;
    case TSBombTypeVertical:
      blast(createColumnBombSpriteAtColumnNum(slot.x, lineThickness(device())),
            actions.columnBlast);
      break;
    case TSBombTypeHorizontal:
      blast(createLineBombSpriteAtRowNum(slot.y, lineThickness(device())), actions.rowBlast);
      break;
    case TSBombTypeRect:
      blast(createLineBombSpriteAtRowNum(slot.y, rectHeight(device())), actions.rectBlast);
      break;
    case TSBombTypeRemoveColor: {
      auto orb = getOrbAt(slot);
      auto wash = createColorBombWithColor(orb ? orb->orbColor() : TSOrbColorNone);
      // The one blast that covers the whole screen; calm flashes start it faint.
      if (TSCalmFlashesEnabled(settings())) wash->setAlpha(0.3f);
      blast(wash, actions.colorBlast);
      break;
    }
    default:
      break;  // not a bomb kind: no sprite, but the sound still plays
  }
  TSPlayEffect(context(), "SFX/Bomb.caf");
}
