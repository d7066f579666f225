// The orb's effects over time: arrival, colour swap and cycling, highlight flash, counter spin
// and conversion, removal and the collision sound.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/action.h"
#include "engine/physics.h"
#include "engine/texture.h"
#include "model/helpers.h"
#include "model/orb.h"
#include "presentation/more_actions.h"

namespace {

constexpr const char* kHighlightActionKey = "kHighlightActionKey";
constexpr double kColorSwapDuration = 0.2;

// A colour value without an RGB entry is shown as white.
TSColor displayColor(int32_t color) {
  return TSOrbColorRGB(color).value_or(TSColor::white());
}

// Clones, markers and colour marks may be null, depending on the orb's kind and the settings;
// those are skipped.
void runOn(const std::shared_ptr<TSSpriteNode>& node, const std::shared_ptr<TSAction>& action) {
  if (node) node->runAction(action);
}

}  // namespace

void TSOrbNode::swapOrbColorTo(int32_t color) {
  // The logical colour changes at once, while the body and clones take 0.2 s to follow. The
  // completion calls setOrbColor(), which settles the exact tint and only then switches the colour
  // marks.
  orbColor_ = color;
  auto fade = TSAction::colorizeWithColor(displayColor(color), 1.0f, kColorSwapDuration);
  runAction(fade, [this, color] { setOrbColor(color); });
  runOn(leftClonedOrb_, fade);
  runOn(rightClonedOrb_, fade);
}

std::shared_ptr<TSAction> TSOrbNode::multicolorAction() {
  // Built on first use and shared by all orbs. Each colour, the rare one included, lasts 0.2 s;
  // colorMarkCycleAction() spends the same time per colour, and the two must stay equal for symbol
  // and tint to agree.
  static const std::shared_ptr<TSAction> action = [] {
    std::vector<std::shared_ptr<TSAction>> steps;
    for (int32_t color = 0; color <= TSOrbColorRare; ++color) {
      steps.push_back(TSAction::colorizeWithColor(displayColor(color), 1.0f, 0.2));
    }
    return TSAction::repeatActionForever(TSAction::sequence(std::move(steps)));
  }();
  return action;
}

void TSOrbNode::spawn() {
  justSpawned_ = true;
  if (const auto& body = physicsBody()) {
    // buildPhysicsBody() leaves the body non-dynamic, so the orb does not move under physics until
    // this call.
    body->setIsDynamic(true);
    body->setVelocity({0, -0.5f * TSScaleFactor(device())});
  }
  if (type_ == TSOrbTypeMulticolor) {
    // Body, clones and marks start their cycles together, which keeps the symbols in step with the
    // tints.
    runAction(multicolorAction());
    runOn(leftClonedOrb_, multicolorAction());
    runOn(rightClonedOrb_, multicolorAction());
    runOn(colorMarkSprite_, colorMarkCycleAction());
    runOn(leftClonedColorMark_, colorMarkCycleAction());
    runOn(rightClonedColorMark_, colorMarkCycleAction());
  } else if (type_ == TSOrbTypeChameleon) {
    // Only the marker cycles on a chameleon; the body keeps its own colour.
    runOn(extraSprite_, multicolorAction());
    runOn(leftClonedExtraSprite_, multicolorAction());
    runOn(rightClonedExtraSprite_, multicolorAction());
  }
}

// Two halves of 0.175 s: the flash lasts 0.35 s after the delay.
void TSOrbNode::highlightWithColor(TSColor color, double delay) {
  flashHighlight(color, delay, 0.35f, 0.175);
}

// Dimmer but longer than highlightWithColor(): 0.5 s in all, starting at once.
void TSOrbNode::glowWithColor(TSColor color) {
  flashHighlight(color, 0, 0.15f, 0.25);
}

void TSOrbNode::flashHighlight(TSColor color, double delay, float peak, double half) {
  TSColor remembered = highlightSprite_->color();
  highlightSprite_->setColor(color);
  std::weak_ptr<TSSpriteNode> weakHighlight = highlightSprite_;
  auto rise = TSAction::fadeAlphaTo(peak, half);
  auto fall = TSAction::fadeOutWithDuration(half);
  auto flash = TSAction::sequence({
      TSAction::waitForDuration(delay),
      rise,
      fall,
      TSAction::runBlock([weakHighlight, remembered] {
        // Each sprite that runs the flash reaches this block, and each sets the same remembered
        // colour, so the repeats change nothing.
        if (auto highlight = weakHighlight.lock()) highlight->setColor(remembered);
      }),
  });
  for (const auto& sprite :
       {highlightSprite_, leftClonedHighlightSprite_, rightClonedHighlightSprite_}) {
    if (!sprite) continue;
    // An unfinished flash is dropped first, or two actions would drive the same alpha.
    sprite->removeActionForKey(kHighlightActionKey);
    sprite->runAction(flash, kHighlightActionKey);
  }
}

void TSOrbNode::changeCounterNumberTo(uint32_t counter) {
  char name[32];
  // The image table holds LockCounter-0 to LockCounter-9, so the counter has to stay within 0 to 9
  // to have a picture.
  std::snprintf(name, sizeof name, "LockCounter-%lu", static_cast<unsigned long>(counter));
  std::vector<std::weak_ptr<TSSpriteNode>> markers{extraSprite_, leftClonedExtraSprite_,
                                                   rightClonedExtraSprite_};
  std::string image = name;
  // Two half turns of 0.15 s bring the marker upright again. The first speeds up and the second
  // slows down, so the number changes at the fastest moment, when the marker is upside down.
  auto firstTurn = TSAction::rotateByAngle(static_cast<float>(M_PI), 0.15);
  firstTurn->setTimingMode(TSActionTimingEaseIn);
  auto secondTurn = TSAction::rotateByAngle(static_cast<float>(M_PI), 0.15);
  secondTurn->setTimingMode(TSActionTimingEaseOut);
  // The block holds the texture cache and weak markers rather than the orb. Each spinning marker
  // sets the texture on all of them, with the same result.
  auto showNumber = TSAction::runBlock([markers, image, textures = context().textures] {
    auto texture = textures->textureNamed(image);
    for (const auto& weak : markers) {
      if (auto marker = weak.lock()) marker->setTexture(texture);
    }
  });
  auto spin = TSAction::sequence({TSAction::sequence({firstTurn, showNumber}), secondTurn});
  runOn(extraSprite_, spin);
  runOn(leftClonedExtraSprite_, spin);
  runOn(rightClonedExtraSprite_, spin);
}

void TSOrbNode::changeCounterToRareColor() {
  // Only the colour changes here; type_ remains the counter type.
  swapOrbColorTo(TSOrbColorRare);
  auto shrink = TSAction::scaleTo(0.001f, 0.1);
  if (extraSprite_) {
    std::vector<std::weak_ptr<TSSpriteNode>> markers{extraSprite_, leftClonedExtraSprite_,
                                                     rightClonedExtraSprite_};
    // One completion hides all the markers, which works because the shrinks start together and
    // last equally long.
    extraSprite_->runAction(shrink, [markers] {
      for (const auto& weak : markers) {
        if (auto marker = weak.lock()) marker->setHidden(true);
      }
    });
  }
  runOn(leftClonedExtraSprite_, shrink);
  runOn(rightClonedExtraSprite_, shrink);
  TSPlayEffectWithParams(context(), "SFX/BlackConvert.caf", 1.0f, 1.0f, 0.0f, false);
}

// Detaching a clone takes its marker, mark and highlight out of the scene with it. The pointers
// stay set, so later colour and position updates still reach the detached clones.
void TSOrbNode::removeClones() {
  if (leftClonedOrb_) leftClonedOrb_->removeFromParent();
  if (rightClonedOrb_) rightClonedOrb_->removeFromParent();
}

// Returns the action without running it. Neither variant takes the orb off the board: one hides it
// at once, the other shrinks it over 0.15 s, so removal is left to the caller.
std::shared_ptr<TSAction> TSOrbNode::removeActionWithBomb(int32_t bombType) {
  if (bombType == TSBombTypeRemoveColor) return MoreActions::hide();
  return TSAction::scaleTo(0.001f, 0.15);
}

void TSOrbNode::collideWithOrb(TSOrbNode& /*other*/, float impulse) {
  playCollisionEffectWithImpulse(impulse);
}

void TSOrbNode::collideWithBoard(TSNode& /*board*/, float impulse) {
  playCollisionEffectWithImpulse(impulse);
}

void TSOrbNode::playCollisionEffectWithImpulse(float impulse) {
  float threshold = TSIsTablet(device()) ? 950.0f : 600.0f;
  // Written as a negated comparison so that an impulse that is not a number is also rejected.
  if (!(impulse > threshold)) return;
  // On a phone an impulse of 1200 gives 2 and so a level of 0.6; from 2800 upwards the level stays
  // at 1.4.
  float loudness = std::clamp(impulse / threshold, 1.0f, 4.6666665f);
  TSPlayEffectWithParams(context(), "SFX/OrbCollision.caf", 0.3f * loudness, 1.0f, 0.0f, false);
}
