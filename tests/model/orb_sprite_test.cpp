// The orb's sprite side: markers, tints, clones, body and the timed effects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/settings_store.h"
#include "model_fixtures.h"
#include "presentation/seeing_aids.h"

namespace {

// Runs on the phone board, BoardTest's default device class, so the sizes, thresholds and speeds
// expected below are the phone's.
class OrbSprite : public BoardTest {
 protected:
  // The dereference needs a colour that has a display value, so callers pass real orb colours and
  // not the "none" value.
  static TSColor display(int32_t color) { return *TSOrbColorRGB(color); }
};

// The same set-up on the tablet board, for the few values that depend on the device class.
class TabletOrbSprite : public BoardTest {
 protected:
  TabletOrbSprite() : BoardTest(TSDeviceClassTablet) {}
};

}  // namespace

// Checks which types get a marker sprite, and its image, turn and blend. A marker adds one child
// to the three an orb has anyway, so the child count is 3 without a marker and 4 with one.
TEST_F(OrbSprite, MarkersByType) {
  struct Case {
    int32_t type;
    const char* image;  // null: no marker
    float rotation;
  };
  // The two MinusBomb rows share one image and differ just in the quarter turn, so the rotation is
  // what tells a vertical bomb from a horizontal one. Type -1 is a legal input that gives an orb
  // without a marker.
  const Case cases[] = {
      {TSOrbTypeNormal, nullptr, 0},
      {TSOrbTypeMulticolor, nullptr, 0},
      {-1, nullptr, 0},
      {TSOrbTypeDualColor, "SecondOrb", 0},
      {TSOrbTypeChameleon, "ChameleonOrb", 0},
      {TSOrbTypePlusBomb, "PlusBomb", 0},
      {TSOrbTypeVerticalBomb, "MinusBomb", static_cast<float>(M_PI / 2)},
      {TSOrbTypeHorizontalBomb, "MinusBomb", 0},
      {TSOrbTypeRectBomb, "RectBomb", 0},
      {TSOrbTypeRemoveColorBomb, "RemoveColorBomb", 0},
  };
  for (const Case& c : cases) {
    auto orb = TSOrbNode::orbWithType(context_, c.type, TSOrbColorRed, TSOrbColorGreen);
    // Rows without an image stop here, because the checks further down dereference the marker.
    if (!c.image) {
      EXPECT_FALSE(orb->extraSprite()) << c.type;
      EXPECT_EQ(orb->children().size(), 3u) << c.type;  // two clones and the highlight
      continue;
    }
    ASSERT_TRUE(orb->extraSprite()) << c.type;
    EXPECT_EQ(orb->extraSprite()->texture()->imageName(), c.image);
    EXPECT_FLOAT_EQ(orb->extraSprite()->zRotation(), c.rotation) << c.type;
    EXPECT_EQ(orb->extraSprite()->colorBlendFactor(), 1.0f);
    EXPECT_EQ(orb->children().size(), 4u) << c.type;
  }
  // The number has to be queued before the orb is made, since a counter draws its start value
  // during construction: 2 + 1 mod 4 = 3, which selects the image LockCounter-3.
  ScriptedRandom random(context());
  random->enqueue(1);  // counter 3
  auto counter = TSOrbNode::orbWithType(context_, TSOrbTypeCounter, TSOrbColorRed, -1);
  EXPECT_EQ(counter->extraSprite()->texture()->imageName(), "LockCounter-3");
}

// Fixes the order of the child list and shows that tints reach the clones and their markers. Other
// tests index into these lists, so a change of order breaks them too.
TEST_F(OrbSprite, DrawOrderAndTints) {
  auto orb = TSOrbNode::orbWithType(context_, TSOrbTypeDualColor, TSOrbColorGreen, TSOrbColorRed);
  EXPECT_EQ(orb->texture()->imageName(), "Orb");
  EXPECT_EQ(orb->colorBlendFactor(), 1.0f);
  EXPECT_EQ(orb->color(), display(TSOrbColorGreen));
  const auto& children = orb->children();
  ASSERT_EQ(children.size(), 4u);
  EXPECT_EQ(children[0], orb->leftClonedOrb());
  EXPECT_EQ(children[1], orb->rightClonedOrb());
  EXPECT_EQ(children[2], orb->extraSprite());
  EXPECT_EQ(children[3], orb->highlightSprite());
  EXPECT_EQ(orb->extraSprite()->color(), display(TSOrbColorRed));
  EXPECT_EQ(orb->highlightSprite()->alpha(), 0.0f);
  EXPECT_EQ(orb->highlightSprite()->color(), TSColor::white());
  // A clone has no clones of its own. It holds a marker and a highlight, with the marker at index
  // 0, which the casts below and in the counter spin test rely on.
  for (const auto& clone : {orb->leftClonedOrb(), orb->rightClonedOrb()}) {
    EXPECT_EQ(clone->color(), display(TSOrbColorGreen));
    ASSERT_EQ(clone->children().size(), 2u);  // marker, then highlight
    auto marker = std::static_pointer_cast<TSSpriteNode>(clone->children()[0]);
    EXPECT_EQ(marker->color(), display(TSOrbColorRed));
  }

  // Changing a colour after construction must reach the clones as well: pink goes to the body and
  // its clones, yellow to the marker and its copies. One clone is checked for each setter.
  orb->setOrbColor(TSOrbColorPink);
  orb->setSecondOrbColor(TSOrbColorYellow);
  EXPECT_EQ(orb->rightClonedOrb()->color(), display(TSOrbColorPink));
  auto clonedMarker = std::static_pointer_cast<TSSpriteNode>(orb->leftClonedOrb()->children()[0]);
  EXPECT_EQ(clonedMarker->color(), display(TSOrbColorYellow));
  // A bomb's marker stays white whatever second colour it is given.
  auto bomb = TSOrbNode::orbWithType(context_, TSOrbTypeRectBomb, TSOrbColorGreen, -1);
  // The second colour tints the marker of a dual-colour orb, so the setter has to look at the type
  // before it passes the colour on.
  bomb->setSecondOrbColor(TSOrbColorRed);
  EXPECT_EQ(bomb->extraSprite()->color(), TSColor::white());
}

// Whatever the drawn file measures, the body and the hit area are the game's table's.
TEST_F(OrbSprite, BodyMeasuresFromTheGamesTableNotTheImage) {
  // The odd 48 x 52 size differs from the provider's default of 50 x 50 and from the expected
  // square, so a size taken from the image would show. The new texture cache must be in the
  // context before the orb is made.
  auto provider = std::make_shared<FixedImageProvider>();
  provider->sizes_["Orb"] = {48, 52};
  context().textures = std::make_shared<TSTextureCache>(provider);
  auto orb = TSOrbNode::orbWithType(context_, 0, 0, -1);
  // This reference is taken before spawn() and read again after it, so the test also needs spawn()
  // to change the existing body and not put another in its place.
  const auto& body = *orb->physicsBody();
  EXPECT_EQ(body.categoryBitMask(), 2u);
  EXPECT_EQ(body.collisionBitMask(), 3u);
  EXPECT_EQ(body.contactTestBitMask(), 3u);
  EXPECT_FLOAT_EQ(body.mass(), 2.0f);
  EXPECT_EQ(body.friction(), 0.0f);
  // The context's ordinary seeded source picks the bounce here, so the test checks the range. The
  // exact ends, 0.08 and 0.25, are tied to scripted draws in the orb rules test.
  EXPECT_GE(body.restitution(), 0.08f);
  EXPECT_LE(body.restitution(), 0.25f);
  EXPECT_FALSE(body.allowsRotation());
  EXPECT_FALSE(body.isDynamic());
  EXPECT_EQ(orb->size(), (TSSize{52, 52}));
  // Until spawn() the body is not dynamic, so the physics does not move an orb that has merely
  // been built. Spawning makes it dynamic and gives it a small downward speed, negative because y
  // points up.
  orb->spawn();
  EXPECT_TRUE(body.isDynamic());
  EXPECT_EQ(body.velocity(), (TSVector{0, -0.5f}));
}

// Both tablet values are twice the phone's: mass 4 against 2, and a starting speed of 1 against
// 0.5.
TEST_F(TabletOrbSprite, BodyAndSpawnScale) {
  auto orb = TSOrbNode::orbWithType(context_, 0, 0, -1);
  EXPECT_FLOAT_EQ(orb->physicsBody()->mass(), 4.0f);
  orb->spawn();
  EXPECT_EQ(orb->physicsBody()->velocity(), (TSVector{0, -1.0f}));
}

// The clones stand 318 points to the left and right of their orb. With the orb at x = 27.5 that
// gives 27.5 - 318 = -290.5 and 27.5 + 318 = 345.5 in board coordinates.
TEST_F(OrbSprite, ClonesSitOneBoardWidthToEachSide) {
  auto orb = put(0, 0, TSOrbColorRed);
  orb->setPosition({27.5f, 27.5f});
  EXPECT_EQ(orb->leftClonedOrb()->convertPointToNode({0, 0}, *board_), (TSPoint{-290.5f, 27.5f}));
  EXPECT_EQ(orb->rightClonedOrb()->convertPointToNode({0, 0}, *board_), (TSPoint{345.5f, 27.5f}));
  // Even before it has a parent, an orb keeps its clones off to the sides.
  auto loose = TSOrbNode::orbWithType(context_, 0, 0, -1);
  EXPECT_EQ(loose->leftClonedOrb()->position(), (TSPoint{-318, 0}));
  // A shrinking orb takes its clones with it: they are placed in the orb's own space.
  orb->setScale(0.5f);
  // At scale 0.5 the clone must still be 318 board points away, 100 + 318 = 418. As a child of the
  // orb it therefore needs a local offset of 318 / 0.5 = 636. A fixed local offset of 318 would
  // put it at 259.
  orb->setPosition({100, 100});
  EXPECT_EQ(orb->rightClonedOrb()->convertPointToNode({0, 0}, *board_), (TSPoint{418, 100}));
  // Removing the clones detaches them from the orb, but the orb keeps its pointers to them, so the
  // accessors can still be used afterwards.
  orb->removeClones();
  EXPECT_FALSE(orb->leftClonedOrb()->parent());
  EXPECT_FALSE(orb->rightClonedOrb()->parent());
}

// An impulse of 600 is silent on the phone. The orb and board collisions each add one effect, so
// entry 0 belongs to the impulse of 1200 and entry 1 to the impulse of 5000, whose volume goes
// above 1.
TEST_F(OrbSprite, CollisionSoundThresholdAndVolume) {
  AudioScope audio(context());
  auto orb = TSOrbNode::orbWithType(context_, 0, 0, -1);
  auto other = TSOrbNode::orbWithType(context_, 0, 1, -1);
  orb->playCollisionEffectWithImpulse(600);
  EXPECT_TRUE(audio.played().empty());
  orb->collideWithOrb(*other, 1200);
  orb->collideWithBoard(*board_, 5000);
  ASSERT_EQ(audio.played().size(), 2u);
  EXPECT_EQ(audio.played()[0].file, "SFX/OrbCollision.caf");
  EXPECT_FLOAT_EQ(audio.played()[0].volume, 0.6f);
  EXPECT_FLOAT_EQ(audio.played()[1].volume, 1.4f);
}

// 900 is still silent on the tablet, and it takes 1900 to reach the volume of 0.6 that the phone
// gives at 1200.
TEST_F(TabletOrbSprite, CollisionThresholdIsHigher) {
  AudioScope audio(context());
  auto orb = TSOrbNode::orbWithType(context_, 0, 0, -1);
  orb->playCollisionEffectWithImpulse(900);
  EXPECT_TRUE(audio.played().empty());
  orb->playCollisionEffectWithImpulse(1900);
  ASSERT_EQ(audio.played().size(), 1u);
  EXPECT_FLOAT_EQ(audio.played()[0].volume, 0.6f);
}

// The usual removal shrinks the orb over 0.15 s and leaves it visible at a scale of 0.001, not at
// zero. The colour-removing bomb hides it at once without shrinking it.
TEST_F(OrbSprite, RemovalActionHidesForTheColourBombAndShrinksOtherwise) {
  for (int32_t bomb : {-1, 5, 6, 7, 8}) {
    // Adding 1 keeps the column from going negative for bomb -1 and gives every orb of the loop a
    // slot of its own, columns 0 and 6 to 9.
    auto orb = put(static_cast<uint32_t>(bomb + 1), 0, 0);
    orb->runAction(TSOrbNode::removeActionWithBomb(bomb));
    EXPECT_NEAR(TSOrbNode::removeActionWithBomb(bomb)->duration(), 0.15, 1e-9) << bomb;
    advance(0.2);
    EXPECT_NEAR(orb->xScale(), 0.001f, 1e-6) << bomb;
    EXPECT_FALSE(orb->isHidden());
  }
  auto orb = put(5, 5, 0);
  orb->runAction(TSOrbNode::removeActionWithBomb(TSBombTypeRemoveColor));
  // A pass of zero seconds is enough, so the hiding must be done by the first step of the action,
  // while the scale is still untouched.
  advance(0);
  EXPECT_TRUE(orb->isHidden());
  EXPECT_EQ(orb->xScale(), 1.0f);
}

// The cycle is purely visual. It steps through nine colours at 0.2 s each, so colour 0 is reached
// at 0.2 s, the rare colour at 1.8 s and colour 0 again at 2.0 s, while orbColor() stays red for
// the game's rules.
TEST_F(OrbSprite, MulticolourCyclesTheBodyAndChameleonTheMarker) {
  // Two calls must return the same object, so the action is shared between orbs and must not hold
  // the state of any one of them.
  EXPECT_EQ(TSOrbNode::multicolorAction(), TSOrbNode::multicolorAction());
  auto multi = TSOrbNode::orbWithType(context_, TSOrbTypeMulticolor, TSOrbColorRed, -1);
  auto chameleon = TSOrbNode::orbWithType(context_, TSOrbTypeChameleon, TSOrbColorRed, -1);
  board_->spawnOrb(multi, {0, 0});
  board_->spawnOrb(chameleon, {1, 0});
  advance(0.2);
  EXPECT_TRUE(SameColor(multi->color(), display(0)));
  EXPECT_TRUE(SameColor(multi->leftClonedOrb()->color(), display(0)));
  // For the chameleon the cycle runs on the marker and the body keeps its own colour, the reverse
  // of the multicolour orb, where the body and its clones change.
  EXPECT_TRUE(SameColor(chameleon->extraSprite()->color(), display(0)));
  EXPECT_TRUE(SameColor(chameleon->color(), display(TSOrbColorRed)));
  advance(0.2 * 8);
  EXPECT_TRUE(SameColor(multi->color(), display(TSOrbColorRare)));
  advance(0.2);
  EXPECT_TRUE(SameColor(multi->color(), display(0)));  // and round again
  EXPECT_EQ(multi->orbColor(), TSOrbColorRed);
}

// The rules see the new colour as soon as the swap is asked for, while the tint needs 0.2 s to
// follow. Halfway, at 0.1 s, it must equal neither end, which rules out a sudden jump.
TEST_F(OrbSprite, SwapSetsTheColourAtOnceAndFadesTheTint) {
  auto orb = put(0, 0, TSOrbColorRed);
  orb->swapOrbColorTo(TSOrbColorNavyBlue);
  EXPECT_EQ(orb->orbColor(), TSOrbColorNavyBlue);
  EXPECT_TRUE(SameColor(orb->color(), display(TSOrbColorRed)));
  advance(0.1);
  EXPECT_NE(orb->color(), display(TSOrbColorRed));
  EXPECT_NE(orb->color(), display(TSOrbColorNavyBlue));
  advance(0.1);
  EXPECT_TRUE(SameColor(orb->color(), display(TSOrbColorNavyBlue)));
  EXPECT_TRUE(SameColor(orb->rightClonedOrb()->color(), display(TSOrbColorNavyBlue)));
}

// A flash lasts 0.35 s and stands at alpha 0.35 halfway through. Starting another must replace the
// running one, or two sets of fades would work on the same alpha.
TEST_F(OrbSprite, ASecondFlashRestartsTheFirst) {
  auto orb = put(0, 0, TSOrbColorRed);
  const auto& highlight = orb->highlightSprite();
  orb->highlightWithColor(TSColor::white(), 0);
  advance(0.175);
  EXPECT_NEAR(highlight->alpha(), 0.35f, 1e-4);
  orb->highlightWithColor(TSColor::white(), 0);
  // This is 0.425 s after the first flash began, past its 0.35 s, but just 0.25 s into the second.
  // An alpha above 0.1 therefore has to come from the restarted flash.
  advance(0.25);  // the first flash would be over by now
  EXPECT_GT(highlight->alpha(), 0.1f);
  EXPECT_TRUE(highlight->hasActions());
  advance(0.1);
  EXPECT_EQ(highlight->alpha(), 0.0f);
  EXPECT_FALSE(highlight->hasActions());
  EXPECT_EQ(highlight->color(), TSColor::white());

  // A delayed, coloured flash waits, then puts the colour back.
  orb->highlightWithColor(TSColor::black(), 0.5);
  EXPECT_EQ(highlight->color(), TSColor::black());
  advance(0.45);
  EXPECT_EQ(highlight->alpha(), 0.0f);
  advance(0.5);
  EXPECT_EQ(highlight->color(), TSColor::white());
}

// A full turn takes 0.3 s and the image changes at 0.15 s. The checks at 0.14 s and 0.16 s close
// in on that moment, where the angle also passes half a turn.
TEST_F(OrbSprite, CounterSpinShowsTheNewNumberHalfwayThroughOneTurn) {
  ScriptedRandom random(context());
  random->enqueue(2);  // counter 4
  auto orb = put(0, 0, TSOrbColorRed, TSOrbTypeCounter);
  ASSERT_EQ(orb->extraSprite()->texture()->imageName(), "LockCounter-4");
  // The clones' markers are fetched before the spin starts, so the later checks need the same
  // nodes to get the new image. Replacing the nodes would leave these pointers on the old number.
  auto leftMarker = std::static_pointer_cast<TSSpriteNode>(orb->leftClonedOrb()->children()[0]);
  auto rightMarker = std::static_pointer_cast<TSSpriteNode>(orb->rightClonedOrb()->children()[0]);

  orb->changeCounterNumberTo(3);
  advance(0.14);
  EXPECT_EQ(orb->extraSprite()->texture()->imageName(), "LockCounter-4");
  EXPECT_LT(orb->extraSprite()->zRotation(), static_cast<float>(M_PI));
  advance(0.02);
  for (const auto& marker : {orb->extraSprite(), leftMarker, rightMarker}) {
    EXPECT_EQ(marker->texture()->imageName(), "LockCounter-3");
    EXPECT_GT(marker->zRotation(), static_cast<float>(M_PI));
  }
  // The total is now 0.31 s, just past the end. The angle is left at a full turn and is not set
  // back to 0, which looks the same on screen.
  advance(0.15);
  for (const auto& marker : {orb->extraSprite(), leftMarker, rightMarker}) {
    EXPECT_NEAR(marker->zRotation(), 2 * M_PI, 1e-4);
    EXPECT_FALSE(marker->hasActions());
  }
}

namespace {

// Orbs made while the colour marks are switched on.
class OrbColorMarks : public OrbSprite {
 protected:
  // BoardTest has already built the context when this runs, and the test body has not yet made an
  // orb, so the orbs of these tests are created with the setting on.
  OrbColorMarks() { TSSetColorMarksEnabled(*context().settings, true); }

  // A missing mark and a hidden one both give an empty string, so a single comparison checks that
  // the mark exists, is visible and has the right image.
  static std::string markImage(const std::shared_ptr<TSSpriteNode>& mark) {
    return mark && !mark->isHidden() ? mark->texture()->imageName() : "";
  }
  // Gives null when the marker has no second mark. The dual-colour test uses that to pick the
  // marker out of a clone's children.
  static std::shared_ptr<TSSpriteNode> secondMark(const std::shared_ptr<TSNode>& marker) {
    return std::dynamic_pointer_cast<TSSpriteNode>(marker->childNodeWithName("SecondColorMark"));
  }
  // The mark a clone shows: its child with a "ColorMark-" image.
  static std::string cloneMark(const std::shared_ptr<TSSpriteNode>& clone) {
    // Looks at direct children only, so a second mark, which hangs below the marker, is not taken
    // for the main one. The texture is tested first because a sprite may have none, and rfind with
    // position 0 is a prefix test.
    for (const auto& child : clone->children()) {
      auto sprite = std::dynamic_pointer_cast<TSSpriteNode>(child);
      if (sprite && sprite->texture() && sprite->texture()->imageName().rfind("ColorMark-", 0) == 0)
        return markImage(sprite);
    }
    return "";
  }
};

}  // namespace

// Uses the plain fixture, whose fresh memory store has no setting written to it, so this covers
// the default.
TEST_F(OrbSprite, NoColourMarksUnlessSwitchedOn) {
  auto orb = TSOrbNode::orbWithType(context_, TSOrbTypeNormal, TSOrbColorRed, -1);
  EXPECT_FALSE(orb->colorMarkSprite());
}

// The number in the image name follows the colour: green 0, yellow 1, navy blue 6, pink 7. Clones
// must carry the mark too, since they stand in for the orb at the other side of the board.
TEST_F(OrbColorMarks, EachOrbCarriesItsColoursMarkOnItselfAndItsClones) {
  auto plain = TSOrbNode::orbWithType(context_, TSOrbTypeNormal, TSOrbColorPink, -1);
  EXPECT_EQ(markImage(plain->colorMarkSprite()), "ColorMark-7");
  EXPECT_EQ(cloneMark(plain->leftClonedOrb()), "ColorMark-7");
  EXPECT_EQ(cloneMark(plain->rightClonedOrb()), "ColorMark-7");
  EXPECT_EQ(plain->colorMarkSprite()->xScale(), 1.0f);  // a plain orb's mark fills the middle

  // A marker keeps the middle; the colour's mark moves small into the lower right corner.
  auto bomb = TSOrbNode::orbWithType(context_, TSOrbTypePlusBomb, TSOrbColorGreen, -1);
  EXPECT_EQ(markImage(bomb->colorMarkSprite()), "ColorMark-0");
  EXPECT_LT(bomb->colorMarkSprite()->xScale(), 1.0f);
  EXPECT_GT(bomb->colorMarkSprite()->position().x, 0);
  EXPECT_LT(bomb->colorMarkSprite()->position().y, 0);
  // Drawn above the marker, below the flash.
  const auto& children = bomb->children();
  // Gives a sprite's index in the child list, where later children are drawn over earlier ones.
  const auto at = [&](const std::shared_ptr<TSSpriteNode>& s) {
    return std::find(children.begin(), children.end(), s) - children.begin();
  };
  EXPECT_LT(at(bomb->extraSprite()), at(bomb->colorMarkSprite()));
  EXPECT_LT(at(bomb->colorMarkSprite()), at(bomb->highlightSprite()));

  // A dual-colour orb shows both colours' marks, on the orb and on its clones' markers.
  auto dual =
      TSOrbNode::orbWithType(context_, TSOrbTypeDualColor, TSOrbColorYellow, TSOrbColorNavyBlue);
  EXPECT_EQ(markImage(dual->colorMarkSprite()), "ColorMark-1");
  EXPECT_EQ(markImage(secondMark(dual->extraSprite())), "ColorMark-6");
  // The count proves that the loop really met a second mark on both clones. Without it the inner
  // check could be skipped for every child and the test would still pass.
  int clonesShowingIt = 0;
  for (const auto& clone : {dual->leftClonedOrb(), dual->rightClonedOrb()}) {
    for (const auto& child : clone->children()) {
      if (auto second = secondMark(child)) {
        EXPECT_EQ(markImage(second), "ColorMark-6");
        ++clonesShowingIt;
      }
    }
  }
  EXPECT_EQ(clonesShowingIt, 2);
  dual->setSecondOrbColor(TSOrbColorPink);
  EXPECT_EQ(markImage(secondMark(dual->extraSprite())), "ColorMark-7");

  // A copy keeps its marks.
  auto copy = dual->copyOrb();
  EXPECT_EQ(markImage(copy->colorMarkSprite()), "ColorMark-1");
  EXPECT_EQ(cloneMark(copy->leftClonedOrb()), "ColorMark-1");
}

// A mark must agree with the tint the player sees, so it changes during or after the fade and not
// at the moment the colour is set.
TEST_F(OrbColorMarks, MarksFollowTheColourAsItChanges) {
  // A swap shows the new colour's mark once the fade is over.
  auto orb = put(0, 0, TSOrbColorRed);
  orb->swapOrbColorTo(TSOrbColorNavyBlue);
  advance(0.2);
  EXPECT_EQ(markImage(orb->colorMarkSprite()), "ColorMark-6");
  EXPECT_EQ(cloneMark(orb->rightClonedOrb()), "ColorMark-6");

  // A counter turning black ends with the black colour's mark.
  ScriptedRandom random(context());
  // The scripted draw makes the counter start at 2 + 1 = 3, so it turns rare here because of the
  // direct call and not because its turns ran out.
  random->enqueue(1);
  auto counter = put(1, 0, TSOrbColorGreen, TSOrbTypeCounter);
  counter->changeCounterToRareColor();
  advance(0.2);
  EXPECT_EQ(markImage(counter->colorMarkSprite()), "ColorMark-8");

  // A multicolour orb steps through the nine marks with its colour, halfway into each fade.
  auto multi = TSOrbNode::orbWithType(context_, TSOrbTypeMulticolor, TSOrbColorRed, -1);
  board_->spawnOrb(multi, {2, 0});
  // The mark changes in the middle of each 0.2 s fade, at 0.1 s, 0.3 s, 0.5 s and so on. At 0.15 s
  // it is mark 0, at 0.75 s, after the change at 0.7 s, mark 3, and at 1.95 s, after the tenth
  // change at 1.9 s, mark 0 again.
  advance(0.15);
  EXPECT_EQ(markImage(multi->colorMarkSprite()), "ColorMark-0");
  advance(0.2 * 3);
  EXPECT_EQ(markImage(multi->colorMarkSprite()), "ColorMark-3");
  EXPECT_EQ(cloneMark(multi->leftClonedOrb()), "ColorMark-3");
  advance(0.2 * 6);
  EXPECT_EQ(markImage(multi->colorMarkSprite()), "ColorMark-0");  // and round again
}
