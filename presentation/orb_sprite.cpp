// The orb's sprites: body tint, kind marker, highlight, the wrap-around clones and the physics
// body. Effects over time are in orb_effects.cpp.
#include <cmath>
#include <cstdio>

#include "engine/action.h"
#include "engine/physics.h"
#include "engine/texture.h"
#include "model/helpers.h"
#include "model/orb.h"
#include "model/slot_geometry.h"
#include "presentation/seeing_aids.h"
#include "presentation/table_image_provider.h"

namespace {

// Children are copied along with the sprite, so a marker's copy brings its second colour mark.
// Null gives null.
std::shared_ptr<TSSpriteNode> copyOfSprite(const std::shared_ptr<TSSpriteNode>& sprite) {
  if (!sprite) return nullptr;
  return std::static_pointer_cast<TSSpriteNode>(sprite->copy());
}

// A copy of a sprite without its children.
std::shared_ptr<TSSpriteNode> bareCopyOfSprite(const std::shared_ptr<TSSpriteNode>& sprite) {
  auto copy = copyOfSprite(sprite);
  if (copy) copy->removeAllChildren();
  return copy;
}

std::shared_ptr<TSSpriteNode> orbImageSprite(TSTextureCache& textures) {
  auto sprite = TSSpriteNode::spriteNodeWithImageNamed(textures, "Orb");
  // At full blend the sprite's colour tints the whole image, so one picture serves every orb
  // colour.
  sprite->setColorBlendFactor(1.0f);
  return sprite;
}

// Width of the board's columns: how far a clone sits from its orb.
float cloneDistance(TSDeviceClass device) {
  return slotSize(device) * TSScaleFactor(device) * columnsNumber(device);
}

// Must build the same names as changeCounterNumberTo(), which makes its own. Pictures exist for 0
// to 9.
std::string counterImageName(uint32_t counter) {
  char name[32];
  std::snprintf(name, sizeof name, "LockCounter-%lu", static_cast<unsigned long>(counter));
  return name;
}

// The second mark has no field of its own. showColorMarks() finds it by this name inside the orb's
// marker and inside each clone's copy of that marker.
constexpr const char* kSecondColorMarkName = "SecondColorMark";

// Where a colour mark sits: in the middle of a plain orb, small in the lower right corner when
// a kind marker holds the middle.
constexpr float kSideMarkScale = 0.5f;
// A fraction of the orb's width: 0.28 of 52 points moves the mark 14.56 points right and down.
constexpr float kSideMarkOffset = 0.28f;

std::shared_ptr<TSTexture> colorMarkTexture(TSTextureCache& textures, int32_t color) {
  // A value outside 0 to TSOrbColorRare has no symbol; the null result makes showColorMark() hide
  // the mark.
  if (color < 0 || color > TSOrbColorRare) return nullptr;
  return textures.textureNamed("ColorMark-" + std::to_string(color));
}

void showColorMark(TSTextureCache& textures, const std::shared_ptr<TSSpriteNode>& mark,
                   int32_t color) {
  // Marks are null when the setting is off, so callers need not check for that.
  if (!mark) return;
  auto texture = colorMarkTexture(textures, color);
  mark->setHidden(!texture);
  if (texture) mark->setTexture(texture);
}

std::shared_ptr<TSSpriteNode> newColorMark(TSTextureCache& textures) {
  // The first symbol is only a placeholder, and the mark stays hidden until showColorMark() gives
  // it a real colour.
  auto mark = TSSpriteNode::spriteNodeWithImageNamed(textures, "ColorMark-0");
  mark->setHidden(true);
  return mark;
}

}  // namespace

// The immediate counterpart of swapOrbColorTo(). The clones are checked because they do not exist
// until buildSprites() has run, which then takes its tint from the body.
void TSOrbNode::setOrbColor(int32_t color) {
  orbColor_ = color;
  TSColor tint = TSOrbColorRGB(color).value_or(TSColor::white());
  setColor(tint);
  if (leftClonedOrb_) leftClonedOrb_->setColor(tint);
  if (rightClonedOrb_) rightClonedOrb_->setColor(tint);
  showColorMarks();
}

void TSOrbNode::setSecondOrbColor(int32_t color) {
  // Stored for every type, but drawn only on a dual-colour orb; on the others the marker is a
  // picture that must keep its white tint.
  secondOrbColor_ = color;
  if (type_ != TSOrbTypeDualColor) return;
  TSColor tint = TSOrbColorRGB(color).value_or(TSColor::white());
  for (auto* marker : {&extraSprite_, &leftClonedExtraSprite_, &rightClonedExtraSprite_}) {
    if (*marker) (*marker)->setColor(tint);
  }
  showColorMarks();
}

// The body's mark, and for a dual-colour orb the second colour's mark on its core; the clones
// show the same.
void TSOrbNode::showColorMarks() {
  showColorMark(*context().textures, colorMarkSprite_, orbColor_);
  showColorMark(*context().textures, leftClonedColorMark_, orbColor_);
  showColorMark(*context().textures, rightClonedColorMark_, orbColor_);
  if (type_ != TSOrbTypeDualColor) return;
  for (const auto* marker : {&extraSprite_, &leftClonedExtraSprite_, &rightClonedExtraSprite_}) {
    if (!*marker) continue;
    // With colour marks off there is no such child; the null passes through the cast and
    // showColorMark() ignores it.
    auto second =
        std::dynamic_pointer_cast<TSSpriteNode>((*marker)->childNodeWithName(kSecondColorMarkName));
    showColorMark(*context().textures, second, secondOrbColor_);
  }
}

// Has to run after extraSprite_ is made and before arrangeSprites(). The first decides where the
// mark goes, and the second copies the marks, including the one inside the marker, to the clones.
void TSOrbNode::buildColorMarks() {
  colorMarkSprite_ = newColorMark(*context().textures);
  if (extraSprite_) {
    colorMarkSprite_->setScale(kSideMarkScale);
    const float d = kSideMarkOffset * size().width;
    colorMarkSprite_->setPosition({d, -d});
  }
  if (type_ == TSOrbTypeDualColor && extraSprite_) {
    auto second = newColorMark(*context().textures);
    second->setName(kSecondColorMarkName);
    second->setScale(kSideMarkScale);
    extraSprite_->addChild(second);
  }
}

std::shared_ptr<TSAction> TSOrbNode::colorMarkCycleAction() const {
  // Each symbol takes over halfway through its colour's 0.2 s fade.
  std::vector<std::shared_ptr<TSAction>> steps;
  for (int32_t color = 0; color <= TSOrbColorRare; ++color) {
    // 0.1 s before and 0.1 s after the switch add up to the 0.2 s that multicolorAction() gives
    // each colour. Changing one without the other would let them drift apart.
    steps.push_back(TSAction::waitForDuration(0.1));
    steps.push_back(TSAction::customActionWithDuration(
        0, [color, textures = context().textures](TSNode& node, double) {
          if (auto* mark = dynamic_cast<TSSpriteNode*>(&node))
            mark->setTexture(colorMarkTexture(*textures, color));
        }));
    steps.push_back(TSAction::waitForDuration(0.1));
  }
  return TSAction::repeatActionForever(TSAction::sequence(std::move(steps)));
}

std::shared_ptr<TSSpriteNode> TSOrbNode::extraSpriteForType(int32_t type, uint32_t counter) const {
  std::string image;
  switch (type) {
    case TSOrbTypeCounter:
      image = counterImageName(counter);
      break;
    case TSOrbTypeDualColor:
      image = "SecondOrb";
      break;
    case TSOrbTypeChameleon:
      image = "ChameleonOrb";
      break;
    case TSOrbTypePlusBomb:
      image = "PlusBomb";
      break;
    case TSOrbTypeVerticalBomb:
    case TSOrbTypeHorizontalBomb:
      image = "MinusBomb";
      break;
    case TSOrbTypeRectBomb:
      image = "RectBomb";
      break;
    case TSOrbTypeRemoveColorBomb:
      image = "RemoveColorBomb";
      break;
    default:
      // Kinds without a case have no marker, and callers treat null as exactly that.
      return nullptr;
  }
  auto marker = TSSpriteNode::spriteNodeWithImageNamed(*context().textures, image);
  marker->setAlpha(1.0f);
  // Both line bombs use one picture; the vertical one is turned by a quarter.
  if (type == TSOrbTypeVerticalBomb) marker->setZRotation(static_cast<float>(M_PI / 2));
  return marker;
}

void TSOrbNode::buildSprites() {
  // The hit area and the body follow the game's own table, not whatever the drawn file says.
  setSize(TSTableImageSize("Orb", TSIsTablet(device()) ? TSDeviceClassTablet : TSDeviceClassPhone));
  // Comes after setSize(), because the body's width is taken from the orb's size.
  buildPhysicsBody();
  highlightSprite_ = orbImageSprite(*context().textures);
  // Invisible at rest; flashHighlight() raises the alpha for a moment.
  highlightSprite_->setAlpha(0.0f);
  highlightSprite_->setColor(TSColor::white());
  leftClonedOrb_ = orbImageSprite(*context().textures);
  rightClonedOrb_ = orbImageSprite(*context().textures);
  // Copies the body's present tint, so a colour set before this call also reaches the clones.
  leftClonedOrb_->setColor(color());
  rightClonedOrb_->setColor(color());
  extraSprite_ = extraSpriteForType(type_, turnsToRareColor_);
  if (extraSprite_) {
    extraSprite_->setColorBlendFactor(1.0f);
    extraSprite_->setColor(type_ == TSOrbTypeDualColor
                               ? TSOrbColorRGB(secondOrbColor_).value_or(TSColor::white())
                               : TSColor::white());
  }
  // The marks must exist before arrangeSprites() copies them, and showColorMarks() must follow it,
  // so that the clones' marks receive their symbol too.
  if (TSColorMarksEnabled(settings())) buildColorMarks();
  arrangeSprites();
  showColorMarks();
}

// Clone highlights and markers are copies of the orb's own; draw order: body, left clone
// (marker, highlight), right clone (the same), marker, highlight.
void TSOrbNode::arrangeSprites() {
  // Also called by copyOrb(), so a copied orb gets the same tree as a newly built one.
  leftClonedHighlightSprite_ = copyOfSprite(highlightSprite_);
  rightClonedHighlightSprite_ = copyOfSprite(highlightSprite_);
  addChild(leftClonedOrb_);
  addChild(rightClonedOrb_);
  if (extraSprite_) {
    leftClonedExtraSprite_ = copyOfSprite(extraSprite_);
    rightClonedExtraSprite_ = copyOfSprite(extraSprite_);
    addChild(extraSprite_);
    // As children of the clone, its marker, mark and highlight move with it; placeClones() has
    // only the two clones to place.
    leftClonedOrb_->addChild(leftClonedExtraSprite_);
    rightClonedOrb_->addChild(rightClonedExtraSprite_);
  }
  if (colorMarkSprite_) {
    leftClonedColorMark_ = copyOfSprite(colorMarkSprite_);
    rightClonedColorMark_ = copyOfSprite(colorMarkSprite_);
    addChild(colorMarkSprite_);
    leftClonedOrb_->addChild(leftClonedColorMark_);
    rightClonedOrb_->addChild(rightClonedColorMark_);
  }
  addChild(highlightSprite_);
  leftClonedOrb_->addChild(leftClonedHighlightSprite_);
  rightClonedOrb_->addChild(rightClonedHighlightSprite_);
  // Until the orb has a parent the clones rest one board width to each side.
  float w = cloneDistance(device());
  leftClonedOrb_->setPosition({-w, 0});
  rightClonedOrb_->setPosition({w, 0});
}

void TSOrbNode::buildPhysicsBody() {
  float scale = TSScaleFactor(device());
  auto body =
      TSPhysicsBody::bodyWithRectangleOfSize({size().width * 0.75f, slotSize(device()) * scale});
  body->setCategoryBitMask(2);
  // An orb is in category 2 and the mask 3 covers bits 1 and 2, so orbs collide with each other as
  // well as with bodies of category 1.
  body->setCollisionBitMask(3);
  body->setContactTestBitMask(3);
  body->setMass(2.0f * scale);
  body->setFriction(0);
  // Takes a number from the orb's random source, so adding, dropping or reordering such draws
  // changes what later draws from that source return.
  body->setRestitution(TSRandomFloatInRange(randomSource(), 0.08f, 0.25f));
  body->setLinearDamping(0);
  body->setAngularDamping(0);
  body->setAllowsRotation(false);
  // The orb is held still until spawn() makes the body dynamic.
  body->setIsDynamic(false);
  setPhysicsBody(body);
}

std::shared_ptr<TSOrbNode> TSOrbNode::copyOrb() const {
  std::shared_ptr<TSOrbNode> orb(new TSOrbNode(*this));
  orb->highlightSprite_ = copyOfSprite(highlightSprite_);
  // The clones are copied without children because arrangeSprites() attaches fresh markers, marks
  // and highlights; keeping the old ones would double them.
  orb->leftClonedOrb_ = bareCopyOfSprite(leftClonedOrb_);
  orb->rightClonedOrb_ = bareCopyOfSprite(rightClonedOrb_);
  orb->extraSprite_ = copyOfSprite(extraSprite_);
  orb->colorMarkSprite_ = copyOfSprite(colorMarkSprite_);
  // An orb whose sprites were never built is copied without them.
  if (orb->leftClonedOrb_ && orb->rightClonedOrb_ && orb->highlightSprite_) orb->arrangeSprites();
  return orb;
}

void TSOrbNode::setPosition(TSPoint point) {
  // The base class must store the point first, as placeClones() reads it back through position().
  TSSpriteNode::setPosition(point);
  placeClones();
}

void TSOrbNode::placeClones() {
  std::shared_ptr<TSNode> board = parent();
  // Without a parent there are no board coordinates to convert from, so the clones keep their
  // present offsets.
  if (!board || !leftClonedOrb_ || !rightClonedOrb_) return;
  TSPoint p = position();
  float w = cloneDistance(device());
  // The clones are children of the orb, so the target is worked out on the board and converted
  // into the orb's own space. On a board 318 points wide, an orb at x = -10 gets its right clone
  // at 308, where the part beyond the left edge reappears.
  leftClonedOrb_->setPosition(convertPointFromNode({p.x - w, p.y}, *board));
  rightClonedOrb_->setPosition(convertPointFromNode({p.x + w, p.y}, *board));
}

void TSOrbNode::showCounter(uint32_t counter) {
  // Other kinds use the same marker field for different pictures, which a number must not replace.
  // The change is immediate; changeCounterNumberTo() is the one that spins.
  if (type_ != TSOrbTypeCounter) return;
  auto texture = context().textures->textureNamed(counterImageName(counter));
  for (auto* marker : {&extraSprite_, &leftClonedExtraSprite_, &rightClonedExtraSprite_}) {
    if (*marker) (*marker)->setTexture(texture);
  }
}
