// An orb: one ball on the board. The rules side (kind, colours, counter, slot, flags, token) is
// in orb.cpp and orb_token.cpp; the sprite side (body image, marker, highlight, wrap-around
// clones, effects) in presentation/orb_*.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/color.h"
#include "engine/engine_context.h"
#include "engine/geometry.h"
#include "engine/sprite_node.h"
#include "model/game_state.h"
#include "model/orb_types.h"

class TSAction;

/// One orb: a sprite node of the board with the orb's rules.
class TSOrbNode : public TSSpriteNode, public TSContextual {
 public:
  ~TSOrbNode() override;

  /// A normalised orb at a slot (kNoSlot: placed at the centre of slot (0, 0)). Orbs are made
  /// only through these factories: a node gets its children once it is shared.
  static std::shared_ptr<TSOrbNode> orbWithType(TSContextRef context, int32_t type, int32_t color,
                                                int32_t secondColor);
  static std::shared_ptr<TSOrbNode> orbWithType(TSContextRef context, int32_t type, int32_t color,
                                                int32_t secondColor, SlotPosition slot);
  /// An orb read from its token; null when the token is malformed (see TSParseOrbToken).
  static std::shared_ptr<TSOrbNode> orbFromString(TSContextRef context, std::string_view token);

  // Rules.
  /// 50 for a counter orb (also after it turned rare), else 10.
  uint32_t score() const;
  /// The type for the bomb types, TSBombTypeNone otherwise.
  TSBombType bombType() const;
  /// Resting, or both velocity components within 0.005 of 0.
  bool isCalm() const;
  /// Slot order: row first, then column, both ascending; -1, 0 or +1.
  int compareWith(const TSOrbNode& other) const;
  /// The orb's token, e.g. "(N:G:?:2:0)".
  std::string description() const;
  /// A copy with the same fields and sprites; its lastPosition is this orb's position.
  std::shared_ptr<TSOrbNode> copyOrb() const;
  /// copyOrb as a node.
  std::shared_ptr<TSNode> copy() const override;

  /// Orb kind (TSOrbType, or a value outside it); setting it keeps the old marker.
  int32_t type() const { return type_; }
  void setType(int32_t type) { type_ = type; }
  /// Colour (TSOrbColor).
  int32_t orbColor() const { return orbColor_; }
  /// Sets the colour and tints the body and its clones.
  void setOrbColor(int32_t color);
  /// Second colour of a dual-colour orb; -1 for every other orb.
  int32_t secondOrbColor() const { return secondOrbColor_; }
  /// Sets the second colour and, for a dual-colour orb, tints its marker and the clones' markers.
  void setSecondOrbColor(int32_t color);
  /// Sets the colour at once and fades the tint to it over 0.2 s.
  void swapOrbColorTo(int32_t color);
  /// Turns a counter orb has left before it takes the rare colour.
  uint32_t turnsToRareColor() const { return turnsToRareColor_; }
  void setTurnsToRareColor(uint32_t turns) { turnsToRareColor_ = turns; }
  /// Entered the board this turn: skips the turn's countdown and chameleon change.
  bool justSpawned() const { return justSpawned_; }
  void setJustSpawned(bool value) { justSpawned_ = value; }
  /// About to be destroyed: out of matches and of the saved board, keeps the board uncalm.
  bool isBeingRemoved() const { return isBeingRemoved_; }
  void setIsBeingRemoved(bool value) { isBeingRemoved_ = value; }
  /// Scratch mark of match detection; false outside currentMatches.
  bool markForMatch() const { return markForMatch_; }
  void setMarkForMatch(bool value) { markForMatch_ = value; }
  /// The slot the orb occupies.
  SlotPosition slotPosition() const { return slotPosition_; }
  void setSlotPosition(SlotPosition slot) { slotPosition_ = slot; }
  /// Position as of the previous frame.
  TSPoint lastPosition() const { return lastPosition_; }
  void setLastPosition(TSPoint point) { lastPosition_ = point; }

  /// Enters the board: just spawned, dynamic body falling slowly, colour cycling for multicolour
  /// and chameleon orbs.
  void spawn();
  /// The counter's countdown on entering the resting state; clears justSpawned there.
  void stateChangedTo(TSGameState newState, TSGameState oldState);
  /// Records the current position as lastPosition (dt is not used).
  void update(double dt);
  /// Keeps x at lastPosition.x: no sideways drift while figures arrive.
  void clampXAxis();
  /// Recomputes the slot from the current position.
  void updateSlotPos();

  // Sprite side.
  /// Moves the orb and re-places both wrap-around clones.
  void setPosition(TSPoint point) override;
  /// The shared colour-cycling action (nine colours, 0.2 s each, forever).
  static std::shared_ptr<TSAction> multicolorAction();
  /// A new kind marker for the type; none for normal, multicolour and unknown types.
  std::shared_ptr<TSSpriteNode> extraSpriteForType(int32_t type, uint32_t counter = 0) const;
  /// The shared action that steps a colour mark through the nine symbols in time with
  /// `multicolorAction`.
  std::shared_ptr<TSAction> colorMarkCycleAction() const;
  /// The action that removes an orb: hide for a remove-colour bomb, else shrink over 0.15 s.
  static std::shared_ptr<TSAction> removeActionWithBomb(int32_t bombType);
  /// Flashes the highlight after a delay; a new flash restarts a running one.
  void highlightWithColor(TSColor color, double delay);
  /// A gentler flash of the highlight: a faint glow rising and falling over half a second.
  void glowWithColor(TSColor color);
  /// Spins the counter marker and shows the new number halfway.
  void changeCounterNumberTo(uint32_t counter);
  /// Fades to the rare colour, shrinks and hides the counter marker, plays the conversion sound.
  void changeCounterToRareColor();
  /// Detaches both clones (an orb being destroyed shows no clone).
  void removeClones();
  /// Contact with another orb or with the board's boundary: the collision sound.
  void collideWithOrb(TSOrbNode& other, float impulse);
  void collideWithBoard(TSNode& board, float impulse);
  /// Plays the collision sound when the impulse passes the device's threshold.
  void playCollisionEffectWithImpulse(float impulse);

  /// The white flash sprite, the kind marker (or none) and the two wrap-around clones.
  const std::shared_ptr<TSSpriteNode>& highlightSprite() const { return highlightSprite_; }
  const std::shared_ptr<TSSpriteNode>& extraSprite() const { return extraSprite_; }
  const std::shared_ptr<TSSpriteNode>& leftClonedOrb() const { return leftClonedOrb_; }
  const std::shared_ptr<TSSpriteNode>& rightClonedOrb() const { return rightClonedOrb_; }
  /// The symbol of the body colour, when colour marks are on (else none).
  const std::shared_ptr<TSSpriteNode>& colorMarkSprite() const { return colorMarkSprite_; }

 protected:
  /// The rules side of construction; the factories then build the sprites.
  TSOrbNode(TSContextRef context, int32_t type, int32_t color, int32_t secondColor,
            SlotPosition slot);
  /// Copies fields, body and sprite properties; the sprites are arranged by copyOrb.
  TSOrbNode(const TSOrbNode& other);

 private:
  void buildSprites();
  void buildPhysicsBody();
  void arrangeSprites();
  void placeClones();
  void showCounter(uint32_t counter);
  void buildColorMarks();
  void flashHighlight(TSColor color, double delay, float peak, double half);
  void showColorMarks();

  int32_t type_ = TSOrbTypeNormal;
  int32_t orbColor_ = TSOrbColorNone;
  int32_t secondOrbColor_ = TSOrbColorNone;
  uint32_t turnsToRareColor_ = 0;
  bool justSpawned_ = false;
  bool isBeingRemoved_ = false;
  bool markForMatch_ = false;
  SlotPosition slotPosition_ = kNoSlot;
  TSPoint lastPosition_;

  std::shared_ptr<TSSpriteNode> highlightSprite_;
  std::shared_ptr<TSSpriteNode> extraSprite_;
  std::shared_ptr<TSSpriteNode> leftClonedOrb_;
  std::shared_ptr<TSSpriteNode> rightClonedOrb_;
  std::shared_ptr<TSSpriteNode> leftClonedHighlightSprite_;
  std::shared_ptr<TSSpriteNode> rightClonedHighlightSprite_;
  std::shared_ptr<TSSpriteNode> leftClonedExtraSprite_;
  std::shared_ptr<TSSpriteNode> rightClonedExtraSprite_;
  std::shared_ptr<TSSpriteNode> colorMarkSprite_;
  std::shared_ptr<TSSpriteNode> leftClonedColorMark_;
  std::shared_ptr<TSSpriteNode> rightClonedColorMark_;
};

using TSOrbRef = std::shared_ptr<TSOrbNode>;
/// A match: three or more orbs, ordered by slot.
using TSMatch = std::vector<TSOrbRef>;
