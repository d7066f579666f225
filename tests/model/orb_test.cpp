// The orb's rules: normalisation, score, bomb kind, calm test, order, countdown, copy, token.
#include <gtest/gtest.h>

#include "engine/physics.h"
#include "model/orb.h"
#include "model_fixtures.h"

namespace {

class OrbTest : public BoardTest {};

// The three values that decide an orb's kind, used both for what the factory is given and for what
// the orb should then report.
struct Made {
  int32_t type, color, second;
};

}  // namespace

// Three rules show in the table. A rare orb that is not dual-colour becomes a normal one, a rare
// colour in a dual-colour orb becomes colour 0, and a second colour is dropped unless the type is
// dual-colour. Two equal colours are allowed, and -1 passes through unchanged.
TEST_F(OrbTest, ConstructionNormalisesOnlyTheRareAndDualCases) {
  struct Case {
    Made given, made;
  };
  const int32_t R = TSOrbColorRare, N = TSOrbColorNone;
  const Case cases[] = {
      {{TSOrbTypeCounter, R, N}, {TSOrbTypeNormal, R, N}},
      {{TSOrbTypePlusBomb, R, N}, {TSOrbTypeNormal, R, N}},
      {{TSOrbTypeMulticolor, R, N}, {TSOrbTypeNormal, R, N}},
      {{TSOrbTypeDualColor, R, TSOrbColorRed}, {TSOrbTypeDualColor, 0, TSOrbColorRed}},
      {{TSOrbTypeDualColor, TSOrbColorRed, R}, {TSOrbTypeDualColor, TSOrbColorRed, 0}},
      {{TSOrbTypeDualColor, R, R}, {TSOrbTypeDualColor, 0, 0}},
      {{TSOrbTypeDualColor, 6, 6}, {TSOrbTypeDualColor, 6, 6}},
      {{TSOrbTypeNormal, 0, TSOrbColorYellow}, {TSOrbTypeNormal, 0, N}},
      {{TSOrbTypeNormal, R, 3}, {TSOrbTypeNormal, R, N}},
      {{-1, -1, 5}, {-1, -1, N}},
  };
  for (const Case& c : cases) {
    auto orb = TSOrbNode::orbWithType(context_, c.given.type, c.given.color, c.given.second);
    EXPECT_EQ(orb->type(), c.made.type) << c.given.type << "/" << c.given.color;
    EXPECT_EQ(orb->orbColor(), c.made.color) << c.given.type << "/" << c.given.color;
    EXPECT_EQ(orb->secondOrbColor(), c.made.second) << c.given.type << "/" << c.given.color;
    // This holds for the counter row as well, because its rare colour has already turned it into a
    // normal orb with no turns to count.
    EXPECT_EQ(orb->turnsToRareColor(), 0u);
    EXPECT_FALSE(orb->justSpawned() || orb->isBeingRemoved() || orb->markForMatch());
    // An orb made without a slot reports kNoSlot, yet it still gets a definite position.
    EXPECT_EQ(orb->slotPosition(), kNoSlot);
    EXPECT_EQ(orb->position(), (TSPoint{27.5f, 27.5f}));
  }
}

// The order of the draws is part of the behaviour: a change would give a seeded game different
// orbs. If the bounce were drawn first, the counter would take the 0 and start at 2 every time.
TEST_F(OrbTest, CounterDrawsTwoToFiveBeforeTheBodyDrawsItsBounce) {
  ScriptedRandom random(context());
  random->setStrict(true);
  for (uint32_t r = 0; r < 4; ++r) {
    // Adding 4000, a multiple of 4, leaves the remainder alone and shows that the counter takes
    // the draw modulo 4. For r = 3 the draw is 4003, the remainder 3 and the counter 5.
    random->enqueue({r + 4 * 1000, 0});  // counter: 2 + R mod 4; restitution: u = 0
    auto orb = TSOrbNode::orbWithType(context_, TSOrbTypeCounter, TSOrbColorRed, -1, {1, 2});
    EXPECT_EQ(orb->turnsToRareColor(), 2 + r);
    EXPECT_FLOAT_EQ(orb->physicsBody()->restitution(), 0.08f);
    EXPECT_EQ(orb->score(), 50u);
  }
  // The highest draw gives the upper end of the bounce, 0.25, as 0 gave the lower end, 0.08. The
  // empty queue at the end shows that no queued draw was left over.
  random->enqueue(0xFFFFFFFFu);  // a plain orb draws only its bounce
  auto plain = TSOrbNode::orbWithType(context_, TSOrbTypeNormal, 0, -1);
  EXPECT_FLOAT_EQ(plain->physicsBody()->restitution(), 0.25f);
  EXPECT_EQ(plain->score(), 10u);
  EXPECT_EQ(random->pending(), 0u);
}

// One orb is retyped in place, so both values must be worked out from the current type and not
// stored at construction. From 5 upward the bomb kind equals the type, even for 10, which has no
// letter in the token table.
TEST_F(OrbTest, BombTypeAndScoreFollowTheType) {
  auto orb = TSOrbNode::orbWithType(context_, TSOrbTypeNormal, 0, -1);
  for (int32_t type = -1; type <= 10; ++type) {
    orb->setType(type);
    EXPECT_EQ(orb->bombType(), type >= 5 ? type : TSBombTypeNone) << type;
    EXPECT_EQ(orb->score(), type == TSOrbTypeCounter ? 50u : 10u) << type;
  }
}

// The limit of 0.005 applies to each axis by itself and includes the limit. A velocity of (0.005,
// -0.005) is calm although its length is about 0.0071.
TEST_F(OrbTest, CalmWhenRestingOrNearlyStill) {
  auto orb = TSOrbNode::orbWithType(context_, TSOrbTypeNormal, 0, -1);
  auto& body = *orb->physicsBody();
  // A new orb's body is not dynamic until it is spawned, so the test switches it on to look at a
  // moving orb.
  body.setIsDynamic(true);
  struct Case {
    TSVector velocity;
    bool calm;
  };
  const Case cases[] = {{{0.005f, -0.005f}, true},
                        {{0.0051f, 0}, false},
                        {{0, -0.006f}, false},
                        {{0.004f, -0.004f}, true}};
  for (const Case& c : cases) {
    body.setResting(false);
    body.setVelocity(c.velocity);
    EXPECT_EQ(orb->isCalm(), c.calm) << c.velocity.dx << ", " << c.velocity.dy;
  }
  // A resting body counts as calm whatever velocity it still reports.
  body.setVelocity({0, -300});
  body.setResting(true);
  EXPECT_TRUE(orb->isCalm());
}

// The row decides first, so column 3 of row 1 comes before column 0 of row 2. The results are
// exactly -1, 0 and 1.
TEST_F(OrbTest, CompareOrdersByRowThenColumn) {
  auto at = [this](uint32_t x, uint32_t y) {
    return TSOrbNode::orbWithType(context_, 0, 0, -1, {x, y});
  };
  EXPECT_EQ(at(3, 1)->compareWith(*at(0, 2)), -1);
  EXPECT_EQ(at(2, 4)->compareWith(*at(1, 4)), 1);
  EXPECT_EQ(at(2, 4)->compareWith(*at(2, 4)), 0);
  EXPECT_EQ(at(0xFFFFFFFFu, 0)->compareWith(*at(0, 1)), -1);  // unsigned comparison
  // With equal rows the column decides. Read as signed, 0xFFFFFFFF would be -1 and sort before
  // column 0, but the expected result is 1.
  EXPECT_EQ(at(0xFFFFFFFFu, 1)->compareWith(*at(0, 1)), 1);
}

// The new state is the first argument and the old one the second. A counter loses a turn when the
// game enters matching from another state, except on the first such change after its spawn, which
// just clears the justSpawned flag.
TEST_F(OrbTest, CounterCountsDownOncePerRestAfterItsArrival) {
  AudioScope audio(context());
  ScriptedRandom random(context());
  random->enqueue(0);  // counter 2
  auto orb = TSOrbNode::orbWithType(context_, TSOrbTypeCounter, TSOrbColorOrange, -1, {0, 0});
  ASSERT_EQ(orb->turnsToRareColor(), 2u);
  // The orb needs to be in the scene because advance() runs the actions of the scene's nodes, here
  // the spin and the fade.
  addToScene(orb);
  orb->spawn();
  EXPECT_TRUE(orb->justSpawned());

  orb->stateChangedTo(TSGameStateFalling, TSGameStateSpawning);
  EXPECT_TRUE(orb->justSpawned());
  orb->stateChangedTo(TSGameStateMatching, TSGameStateFalling);  // arrival turn: only clears
  EXPECT_FALSE(orb->justSpawned());
  EXPECT_EQ(orb->turnsToRareColor(), 2u);
  orb->stateChangedTo(TSGameStateMatching, TSGameStateMatching);  // same state: nothing
  EXPECT_EQ(orb->turnsToRareColor(), 2u);

  // Now that the flag is clear, the same change of state takes a turn, 2 to 1. The 0.31 s that
  // follow outlast the 0.3 s spin, so the new number is showing.
  orb->stateChangedTo(TSGameStateMatching, TSGameStateFalling);
  EXPECT_EQ(orb->turnsToRareColor(), 1u);
  advance(0.31);
  EXPECT_EQ(orb->extraSprite()->texture()->imageName(), "LockCounter-1");
  EXPECT_EQ(orb->orbColor(), TSOrbColorOrange);

  // Coming from removal counts as well, 1 to 0, and the last turn makes the orb rare. It stays a
  // counter by type, so it still scores 50, and the sound plays once.
  orb->stateChangedTo(TSGameStateMatching, TSGameStateRemoving);
  EXPECT_EQ(orb->turnsToRareColor(), 0u);
  EXPECT_EQ(orb->orbColor(), TSOrbColorRare);  // at once; the tint follows
  EXPECT_EQ(orb->type(), TSOrbTypeCounter);
  EXPECT_EQ(orb->score(), 50u);
  ASSERT_EQ(audio.played().size(), 1u);
  EXPECT_EQ(audio.played()[0].file, "SFX/BlackConvert.caf");
  advance(0.21);
  EXPECT_EQ(orb->color(), *TSOrbColorRGB(TSOrbColorRare));
  EXPECT_TRUE(orb->extraSprite()->isHidden());

  // At zero the count must stop. Taking one more from an unsigned 0 would wrap round to a huge
  // number, and the conversion and its sound must not happen again.
  orb->stateChangedTo(TSGameStateMatching, TSGameStateFalling);  // no way back
  EXPECT_EQ(orb->turnsToRareColor(), 0u);
  EXPECT_EQ(audio.played().size(), 1u);
}

// The second change from the beginning state finds the flag already clear and still takes no turn,
// so it is the old state that protects the counter here and not the flag. Entering a state other
// than matching takes none either.
TEST_F(OrbTest, TheFirstRestOfABoardNeverCountsDown) {
  auto orb = TSOrbNode::orbFromString(context_, "(3:R:?:0:0)");
  orb->setJustSpawned(true);
  orb->stateChangedTo(TSGameStateMatching, TSGameStateBeginning);
  EXPECT_FALSE(orb->justSpawned());
  orb->stateChangedTo(TSGameStateMatching, TSGameStateBeginning);
  EXPECT_EQ(orb->turnsToRareColor(), 3u);
  orb->stateChangedTo(TSGameStateFalling, TSGameStateMatching);
  EXPECT_EQ(orb->turnsToRareColor(), 3u);
}

// The copy's last position is the original's current one, (100, 200), and not its last position of
// (1, 2).
TEST_F(OrbTest, CopyKeepsTheFieldsAndTakesThePositionAsLastPosition) {
  auto orb = TSOrbNode::orbWithType(context_, TSOrbTypeDualColor, TSOrbColorRed, TSOrbColorNavyBlue,
                                    {2, 3});
  orb->setTurnsToRareColor(4);
  orb->setIsBeingRemoved(true);
  orb->setJustSpawned(true);
  orb->setPosition({100, 200});
  orb->setLastPosition({1, 2});
  // The script is installed after the original is built, because building an orb draws its bounce.
  // The copy has to take over that bounce, as the equal restitution further down confirms.
  ScriptedRandom random(context());
  random->setStrict(true);  // a copy draws nothing
  auto copy = orb->copyOrb();
  EXPECT_EQ(copy->description(), orb->description());
  EXPECT_EQ(copy->slotPosition(), (SlotPosition{2, 3}));
  EXPECT_EQ(copy->position(), (TSPoint{100, 200}));
  EXPECT_EQ(copy->lastPosition(), (TSPoint{100, 200}));
  EXPECT_TRUE(copy->isBeingRemoved() && copy->justSpawned());
  EXPECT_FALSE(copy->markForMatch());
  EXPECT_EQ(copy->physicsBody()->restitution(), orb->physicsBody()->restitution());
  ASSERT_TRUE(copy->extraSprite());
  // The marker must be a sprite of the copy's own, since a node can have just one parent.
  EXPECT_NE(copy->extraSprite(), orb->extraSprite());
  EXPECT_EQ(copy->extraSprite()->color(), *TSOrbColorRGB(TSOrbColorNavyBlue));
  // The copy's sprites are arranged like a new orb's: body, two clones, marker, highlight.
  EXPECT_EQ(copy->children().size(), 4u);
  EXPECT_EQ(copy->leftClonedOrb()->children().size(), 2u);
}

// A token holds type, colour, second colour, column and row. A digit in the type field is a
// counter with that many turns left, and a question mark stands for no value. A sign is read by
// its field: # is a type in the first and the rare colour in the second.
TEST_F(OrbTest, TokensRoundTripExceptTheTwoLossyCases) {
  const char* tokens[] = {"(N:G:?:2:0)", "(3:R:?:5:3)", "(D:Y:I:0:1)", "(#:B:?:4:7)",
                          "(|:L:?:3:0)", "(@:Z:?:1:1)", "(C:O:?:0:9)", "(+:I:?:5:12)",
                          "(-:R:?:0:0)", "(R:L:?:3:3)", "(N:#:?:0:0)", "(?:?:?:1:1)"};
  for (const char* token : tokens) {
    auto orb = TSOrbNode::orbFromString(context_, token);
    ASSERT_TRUE(orb) << token;
    EXPECT_EQ(orb->description(), token);
  }
  // A counter that turned rare comes back as a plain rare orb.
  auto counter = TSOrbNode::orbWithType(context_, TSOrbTypeCounter, TSOrbColorRed, -1, {1, 1});
  // Set by hand to the state a counter has after its last turn. It is written with type 0, and on
  // reading the rare colour makes it a normal orb, so its score falls from 50 to 10.
  counter->setTurnsToRareColor(0);
  counter->setOrbColor(TSOrbColorRare);
  EXPECT_EQ(counter->description(), "(0:#:?:1:1)");
  auto reread = TSOrbNode::orbFromString(context_, counter->description());
  EXPECT_EQ(reread->type(), TSOrbTypeNormal);
  EXPECT_EQ(reread->score(), 10u);
  EXPECT_EQ(reread->description(), "(N:#:?:1:1)");
  // A type outside the table comes back as -1.
  auto odd = TSOrbNode::orbWithType(context_, 10, TSOrbColorRed, -1, {1, 1});
  EXPECT_EQ(odd->description(), "(?:R:?:1:1)");
  EXPECT_EQ(TSOrbNode::orbFromString(context_, odd->description())->type(), -1);
  EXPECT_EQ(TSOrbNode::orbFromString(context_, "(X:R:?:1:1)")->description(), "(?:R:?:1:1)");
}

// The number comes from the token and replaces a random start value, and the marker image has to
// match it. The position follows from the slot.
TEST_F(OrbTest, ReadCounterShowsItsOwnNumber) {
  auto orb = TSOrbNode::orbFromString(context_, "(4:O:?:3:2)");
  ASSERT_TRUE(orb);
  EXPECT_EQ(orb->type(), TSOrbTypeCounter);
  EXPECT_EQ(orb->turnsToRareColor(), 4u);
  EXPECT_EQ(orb->orbColor(), TSOrbColorOrange);
  EXPECT_EQ(orb->slotPosition(), (SlotPosition{3, 2}));
  EXPECT_EQ(orb->position(), positionOfSlot(device(), {3, 2}));
  EXPECT_EQ(orb->extraSprite()->texture()->imageName(), "LockCounter-4");
  // A token with a missing field, here the row, or an empty one gives a null orb, so callers must
  // test the result before using it.
  EXPECT_FALSE(TSOrbNode::orbFromString(context_, "(4:O:?:3)"));
  EXPECT_FALSE(TSOrbNode::orbFromString(context_, ""));
}

// update() records the position, and clampXAxis() puts x back to the recorded value but leaves y
// free: (75, 250) becomes (60, 250). The slot stays at (0, 0) until updateSlotPos() works it out
// from the position.
TEST_F(OrbTest, UpdateClampAndSlotFollowThePosition) {
  auto orb = TSOrbNode::orbWithType(context_, 0, 0, -1, {0, 0});
  orb->setPosition({60, 300});
  orb->update(1.0 / 60);
  EXPECT_EQ(orb->lastPosition(), (TSPoint{60, 300}));
  orb->setPosition({75, 250});
  orb->clampXAxis();
  EXPECT_EQ(orb->position(), (TSPoint{60, 250}));
  EXPECT_EQ(orb->slotPosition(), (SlotPosition{0, 0}));
  orb->updateSlotPos();
  EXPECT_EQ(orb->slotPosition(), (SlotPosition{1, 4}));
}
