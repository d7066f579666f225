// The orb's rules: normalisation at construction, score, bomb kind, calm test, slot order,
// copying, the counter's countdown and the text token.
#include "model/orb.h"

#include "engine/physics.h"
#include "engine/texture.h"
#include "model/helpers.h"
#include "model/orb_token.h"
#include "model/slot_geometry.h"

namespace {
// Keeps an orb's rules from construction to its countdown. Both factories pass through one
// constructor, which settles kind and colours, and build the sprites only afterwards. During play,
// update records the position that clampXAxis takes x from, and stateChangedTo counts a counter
// orb down on entry to the matching state. The constant is the speed per axis up to which isCalm
// takes an orb as still.
constexpr float kCalmSpeed = 0.005f;
}

TSOrbNode::TSOrbNode(TSContextRef context, int32_t type, int32_t color, int32_t secondColor,
                     SlotPosition slot)
    : TSSpriteNode(context->textures->textureNamed("Orb")), TSContextual(std::move(context)) {
  setColorBlendFactor(1.0f);
  slotPosition_ = slot;
  TSPoint centre = positionOfSlot(device(), slot);
  setPosition(centre);
  // Seeds the last position, so a clampXAxis before the first update keeps the orb in its column.
  lastPosition_ = centre;

  // The only normalisation: the rare colour is for plain orbs, and never on a dual-colour orb.
  const int32_t givenType = type;
  // Must run before the next test: a rare dual-colour orb becomes green and stays dual colour,
  // where the next line would make it a plain orb.
  if (type == TSOrbTypeDualColor && color == TSOrbColorRare) color = TSOrbColorGreen;
  // A rare counter orb becomes a plain rare orb here, so it draws no countdown below.
  if (color == TSOrbColorRare && type != TSOrbTypeNormal) type = TSOrbTypeNormal;
  type_ = type;
  setOrbColor(color);
  if (givenType == TSOrbTypeDualColor && secondColor == TSOrbColorRare) {
    secondColor = TSOrbColorGreen;
  }
  if (type != TSOrbTypeDualColor) secondColor = TSOrbColorNone;
  secondOrbColor_ = secondColor;

  if (type_ == TSOrbTypeCounter)
    turnsToRareColor_ = static_cast<uint32_t>(TSRandomInRange(randomSource(), 2, 5));
}

// The sprite pointers start null instead of sharing the source's nodes; arranging them is left to
// copyOrb.
TSOrbNode::TSOrbNode(const TSOrbNode& other)
    : TSSpriteNode(other),
      TSContextual(other),
      type_(other.type_),
      orbColor_(other.orbColor_),
      secondOrbColor_(other.secondOrbColor_),
      turnsToRareColor_(other.turnsToRareColor_),
      justSpawned_(other.justSpawned_),
      isBeingRemoved_(other.isBeingRemoved_),
      markForMatch_(other.markForMatch_),
      slotPosition_(other.slotPosition_),
      lastPosition_(other.position()) {}

TSOrbNode::~TSOrbNode() = default;

std::shared_ptr<TSOrbNode> TSOrbNode::orbWithType(TSContextRef context, int32_t type, int32_t color,
                                                  int32_t secondColor) {
  return orbWithType(std::move(context), type, color, secondColor, kNoSlot);
}

std::shared_ptr<TSOrbNode> TSOrbNode::orbWithType(TSContextRef context, int32_t type, int32_t color,
                                                  int32_t secondColor, SlotPosition slot) {
  std::shared_ptr<TSOrbNode> orb(new TSOrbNode(std::move(context), type, color, secondColor, slot));
  orb->buildSprites();
  return orb;
}

std::shared_ptr<TSOrbNode> TSOrbNode::orbFromString(TSContextRef context, std::string_view text) {
  std::optional<TSOrbToken> token = TSParseOrbToken(text);
  if (!token) return nullptr;
  auto orb =
      orbWithType(std::move(context), token->type, token->color, token->secondColor, token->slot);
  // Replaces the 2 to 5 turns drawn by the constructor with the token's digit.
  orb->setTurnsToRareColor(token->counter);
  orb->showCounter(token->counter);
  return orb;
}

uint32_t TSOrbNode::score() const {
  return type_ == TSOrbTypeCounter ? 50 : 10;
}

TSBombType TSOrbNode::bombType() const {
  return TSIsBombType(type_) ? static_cast<TSBombType>(type_) : TSBombTypeNone;
}

bool TSOrbNode::isCalm() const {
  const std::shared_ptr<TSPhysicsBody>& body = physicsBody();
  if (!body || body->isResting()) return true;
  TSVector v = body->velocity();
  // At the top of a bounce the speed passes through 0 in mid-air: that is not calm.
  return v.dx >= -kCalmSpeed && v.dx <= kCalmSpeed && v.dy >= -kCalmSpeed && v.dy <= kCalmSpeed &&
         !body->isInFlight();
}

// The fields are unsigned, so kNoSlot sorts after the board's slots; (5, 0) comes before (0, 1).
int TSOrbNode::compareWith(const TSOrbNode& other) const {
  SlotPosition a = slotPosition_;
  SlotPosition b = other.slotPosition_;
  if (a.y != b.y) return a.y < b.y ? -1 : 1;
  if (a.x != b.x) return a.x < b.x ? -1 : 1;
  return 0;
}

std::string TSOrbNode::description() const {
  return TSFormatOrbToken(type_, turnsToRareColor_, orbColor_, secondOrbColor_, slotPosition_);
}

std::shared_ptr<TSNode> TSOrbNode::copy() const {
  return copyOrb();
}

void TSOrbNode::stateChangedTo(TSGameState newState, TSGameState oldState) {
  if (newState == oldState) return;
  if (newState != TSGameStateMatching) return;
  // With 2 turns left, one entry shows 1 and the next turns the orb rare. At 0 the count stays, as
  // a further decrement would wrap.
  if (oldState != TSGameStateBeginning && !justSpawned_ && type_ == TSOrbTypeCounter &&
      turnsToRareColor_ != 0) {
    turnsToRareColor_ -= 1;
    if (turnsToRareColor_ > 0) {
      changeCounterNumberTo(turnsToRareColor_);
    } else {
      changeCounterToRareColor();
    }
  }
  // Cleared even when the countdown was skipped, so a new orb starts counting at the next entry.
  justSpawned_ = false;
}

void TSOrbNode::update(double /*dt*/) {
  lastPosition_ = position();
}

void TSOrbNode::clampXAxis() {
  setPosition({lastPosition_.x, position().y});
}

void TSOrbNode::updateSlotPos() {
  slotPosition_ = slotOfPosition(device(), position());
}
