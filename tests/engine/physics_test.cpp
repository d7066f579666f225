// The physics world: falling and resting, the speed factor, masks and contact reports, stacks.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/physics.h"
#include "engine/scene_view.h"
#include "frame_driver.h"

namespace {

// Runs bodies through real frames and checks positions, velocities and contact reports against
// simple mechanics. The fixture gives a scene an edge-loop board, registers itself as contact
// delegate and collects the reports in contacts, which tests clear between cases. Orbs are added
// under the board, so their positions are in board points with the floor at y = 0. The last test
// uses Box2D directly, without the engine's scene.
constexpr float kSlot = 53;

// A scene with a board node holding an edge loop, like the game's board.
class PhysicsTest : public ::testing::Test, public TSPhysicsContactDelegate {
 protected:
  void SetUp() override {
    board = TSNode::create();
    auto loop = TSPhysicsBody::bodyWithEdgeLoopFromRect({{0, 0}, {320, 4 * 480}});
    // Category bit 1 marks the board and bit 2 the orbs. An orb's mask of 3 therefore covers both
    // the board and other orbs.
    loop->setCategoryBitMask(1);
    loop->setContactTestBitMask(2);
    board->setPhysicsBody(loop);
    driver.scene().addChild(board);
    driver.scene().physicsWorld().setContactDelegate(this);
    // Spends the frame at time 0, which has no elapsed time, so the frames a test runs afterwards
    // each advance by 1/60 s.
    driver.run();
  }

  void didBeginContact(const TSPhysicsContact& contact) override { contacts.push_back(contact); }

  std::shared_ptr<TSNode> dropOrb(TSPoint at, float restitution = 0.15f) {
    auto orb = TSNode::create();
    orb->setPosition(at);
    auto body = TSPhysicsBody::bodyWithRectangleOfSize({0.75f * kSlot, kSlot});
    body->setCategoryBitMask(2);
    body->setCollisionBitMask(3);
    body->setContactTestBitMask(3);
    body->setMass(2);
    body->setFriction(0);
    body->setRestitution(restitution);
    body->setLinearDamping(0);
    body->setAngularDamping(0);
    // Without rotation the body stays upright and rests with its centre exactly half a height
    // above the floor, which the position checks count on.
    body->setAllowsRotation(false);
    orb->setPhysicsBody(body);
    board->addChild(orb);
    return orb;
  }

  FrameDriver driver;
  std::shared_ptr<TSNode> board;
  std::vector<TSPhysicsContact> contacts;
};

TEST_F(PhysicsTest, ABodyFallsOntoTheEdgeLoopAndComesToRest) {
  auto orb = dropOrb({160, 300});
  driver.runFor(0.2);
  // The bound is the fall after 0.15 s, about 16.5 points, although 0.2 s have run and free fall
  // would give about 29. The slack absorbs the way steps are divided.
  EXPECT_LT(orb->position().y, 300 - 0.5f * 1470 * 0.15f * 0.15f);  // gravity, in points
  EXPECT_FALSE(orb->physicsBody()->isResting());
  driver.runFor(3);
  EXPECT_TRUE(orb->physicsBody()->isResting());
  EXPECT_NEAR(orb->position().y, kSlot / 2, 0.5f);
  EXPECT_FLOAT_EQ(orb->position().x, 160);
  ASSERT_FALSE(contacts.empty());
  const auto& hit = contacts.front();
  EXPECT_TRUE(hit.bodyA == orb->physicsBody() || hit.bodyB == orb->physicsBody());
  EXPECT_TRUE(hit.bodyA == board->physicsBody() || hit.bodyB == board->physicsBody());
  // Falling 273 points reaches about 900 points/s: an impulse near mass x speed x (1 + e).
  EXPECT_GT(hit.collisionImpulse, 2 * 800.f);
  // With a speed near 897 and a restitution of 0.15 the impulse is about 2 x 897 x 1.15 = 2063,
  // inside the range of 1600 to 2340.
  EXPECT_LT(hit.collisionImpulse, 2 * 900.f * 1.3f);
}

TEST_F(PhysicsTest, ACollisionMovesTheBodyWithItsOwnMass) {
  // Without gravity and with a board that does not bounce, a hit takes m x v x (1 + e) and sends
  // the body back at e x v: both follow the mass and restitution the body was given.
  struct Case {
    float mass;
    float speed;  // points per second, towards the floor
    float restitution;
  };
  const Case cases[] = {{2, 300, 0}, {4, 900, 0.25f}, {2, 2000, 0.1f}};
  // With no gravity the orb reaches the floor at the speed it was given and does not come back
  // after the bounce, so exactly one contact is expected.
  driver.scene().physicsWorld().setGravity({0, 0});
  board->physicsBody()->setRestitution(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speed);
    contacts.clear();
    auto orb = dropOrb({160, 100}, c.restitution);
    orb->physicsBody()->setMass(c.mass);
    orb->physicsBody()->setVelocity({0, -c.speed});
    driver.runFor(0.5);
    ASSERT_EQ(contacts.size(), 1u);
    // For the second case 4 x 900 x 1.25 = 4500, with a tolerance of 72, and the orb must leave
    // upwards at 0.25 x 900 = 225 points per second.
    EXPECT_NEAR(contacts[0].collisionImpulse, c.mass * c.speed * (1 + c.restitution),
                0.02f * c.mass * c.speed);
    EXPECT_NEAR(orb->physicsBody()->velocity().dy, c.restitution * c.speed, 0.02f * c.speed);
    orb->removeFromParent();
  }
}

TEST_F(PhysicsTest, SpeedZeroFreezesAFallingBodyWhichThenContinues) {
  auto orb = dropOrb({160, 400});
  driver.runFor(0.25);
  TSPoint at = orb->position();
  TSVector velocity = orb->physicsBody()->velocity();
  ASSERT_LT(velocity.dy, -100);
  driver.scene().physicsWorld().setSpeed(0);
  driver.runFor(1);
  // Exact equality is meant: at speed 0 not even a rounding step may touch position or velocity. A
  // frozen body also does not count as resting.
  EXPECT_EQ(orb->position(), at);
  EXPECT_EQ(orb->physicsBody()->velocity(), velocity);
  EXPECT_FALSE(orb->physicsBody()->isResting());
  driver.scene().physicsWorld().setSpeed(1);
  driver.run();
  // One frame at the kept velocity covers velocity.dy / 60, about 6 points here; a body restarted
  // from rest would fall less than half a point and fail.
  EXPECT_LT(orb->position().y, at.y + velocity.dy / 60 * 0.9f);
  EXPECT_LT(orb->physicsBody()->velocity().dy, velocity.dy);
}

TEST_F(PhysicsTest, SettingThePositionMovesTheBody) {
  auto orb = dropOrb({100, 300});
  driver.runFor(0.1);
  orb->setPosition({250, 200});
  driver.run();
  EXPECT_FLOAT_EQ(orb->position().x, 250);
  // The orb may keep the speed from its first 0.1 s of falling, so one frame can carry it a few
  // points below 200.
  EXPECT_NEAR(orb->position().y, 200, 10);
}

TEST_F(PhysicsTest, MasksDecideWhoIsPushedAndWhatIsReported) {
  struct Case {
    const char* what;
    uint32_t collision;
    uint32_t contactTest;
    uint32_t boardContactTest;
    bool restsOnFloor;
    bool reported;
  };
  // The orb's collision mask decides whether the floor stops it: 3 contains the board's bit 1,
  // while 2 does not. A report needs just one side's contact-test mask to match the other's
  // category, as the second row shows with 0 on the orb and 2 on the board.
  const Case cases[] = {
      {"collides and reports", 3, 3, 2, true, true},
      {"collides, reported by the board's mask alone", 3, 0, 2, true, true},
      {"collides silently", 3, 0, 0, true, false},
      {"passes through but reports", 2, 1, 0, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    contacts.clear();
    board->physicsBody()->setContactTestBitMask(c.boardContactTest);
    auto orb = dropOrb({160, 100});
    orb->physicsBody()->setCollisionBitMask(c.collision);
    orb->physicsBody()->setContactTestBitMask(c.contactTest);
    // Falling from 100 to the floor takes about a third of a second, so an orb that is not stopped
    // is well below 0 by the end.
    driver.runFor(1.5);
    EXPECT_EQ(orb->position().y > 0, c.restsOnFloor) << orb->position().y;
    EXPECT_EQ(!contacts.empty(), c.reported);
    orb->removeFromParent();
  }
}

TEST_F(PhysicsTest, BodiesLeaveTheWorldWithTheirNodesAndKeepTheirState) {
  auto orb = dropOrb({160, 400});
  driver.runFor(0.2);
  TSVector velocity = orb->physicsBody()->velocity();
  orb->removeFromParent();
  driver.runFor(0.5);
  // Half a second outside the world must add no gravity. After rejoining, the body goes on from
  // the stored velocity rather than from rest.
  EXPECT_EQ(orb->physicsBody()->velocity(), velocity);
  board->addChild(orb);
  EXPECT_EQ(orb->physicsBody()->velocity(), velocity);
  float y = orb->position().y;
  driver.run();
  EXPECT_LT(orb->position().y, y);
}

TEST_F(PhysicsTest, AStaticBodyStaysUntilItIsMadeDynamic) {
  auto orb = dropOrb({160, 400});
  orb->physicsBody()->setIsDynamic(false);
  driver.runFor(0.5);
  EXPECT_FLOAT_EQ(orb->position().y, 400);
  orb->physicsBody()->setIsDynamic(true);
  // This speed accounts for 0.1 point in 0.2 s, so the drop of more than 10 points has to come
  // from gravity.
  orb->physicsBody()->setVelocity({0, -0.5f});
  driver.runFor(0.2);
  EXPECT_LT(orb->position().y, 390);
}

TEST(PhysicsWorldTest, ABodyOutlivingItsSceneStaysUsable) {
  // Declared outside the block so that the node and its body outlive both the scene and the view.
  // The frames inside give the body a downward velocity, which must still be readable afterwards.
  std::shared_ptr<TSNode> survivor;
  {
    auto scene = TSScene::sceneWithSize({100, 100});
    TSSceneView view;
    view.presentScene(scene);
    survivor = TSNode::create();
    survivor->setPhysicsBody(TSPhysicsBody::bodyWithRectangleOfSize({10, 10}));
    scene->addChild(survivor);
    for (int frame = 0; frame < 10; ++frame) view.advanceFrame(frame / 60.0);
  }
  EXPECT_EQ(survivor->scene(), nullptr);
  EXPECT_LT(survivor->physicsBody()->velocity().dy, 0);
  auto next = TSScene::sceneWithSize({100, 100});
  next->addChild(survivor);  // joins the new scene's world
  survivor->setPosition({50, 50});
  EXPECT_EQ(survivor->physicsBody()->node(), survivor);
}

TEST_F(PhysicsTest, UnusableSettingsAreMadeSafeInsteadOfAborting) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  auto orb = dropOrb({160, 300});
  auto body = orb->physicsBody();
  body->setFriction(-1);
  body->setRestitution(nan);
  body->setLinearDamping(-2);
  body->setAngularDamping(inf);
  body->setMass(nan);
  body->setVelocity({nan, inf});
  // A vector with one bad component is refused as a whole: gravity is still (0, -9.8) at the end,
  // not (0, 0).
  driver.scene().physicsWorld().setGravity({nan, 0});
  orb->setPosition({nan, 300});
  auto odd = TSNode::create();
  // A loop without extent and a box with NaN and negative sides must also get through the frames
  // below, since they join the same world as the orb.
  odd->setPhysicsBody(TSPhysicsBody::bodyWithEdgeLoopFromRect({{0, 0}, {0, 0}}));
  odd->addChild(TSNode::create());
  odd->children()[0]->setPhysicsBody(TSPhysicsBody::bodyWithRectangleOfSize({nan, -5}));
  driver.scene().addChild(odd);
  driver.runFor(3);
  EXPECT_EQ(body->friction(), 0);
  // Replacements differ by setting: a NaN restitution becomes 0 rather than staying at 0.15, while
  // a NaN mass leaves the earlier 2 in place.
  EXPECT_EQ(body->restitution(), 0);
  EXPECT_FLOAT_EQ(body->mass(), 2);
  EXPECT_EQ(driver.scene().physicsWorld().gravity(), (TSVector{0, -9.8f}));
  EXPECT_NEAR(orb->position().y, kSlot / 2, 1);  // it still fell and landed
}

// Box2D's own step profile reads the clock unless our timers are the ones it calls; a busy step
// of a real timer takes a measurable time, ours always reports zero.
TEST(PhysicsWorldTest, BoxStepsReadNoClock) {
  b2World world({0, -9.8f});
  b2PolygonShape box;
  box.SetAsBox(0.4f, 0.4f);
  // Lays out 20 rows of 10 boxes, 0.8 wide and 1 apart, to give the solver enough work for a
  // running timer to show.
  for (int i = 0; i < 200; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(static_cast<float>(i % 10), static_cast<float>(i / 10));
    world.CreateBody(&def)->CreateFixture(&box, 1);
  }
  for (int step = 0; step < 20; ++step) world.Step(1 / 240.0f, 10, 8);
  EXPECT_EQ(world.GetProfile().step, 0);
  EXPECT_EQ(world.GetProfile().solve, 0);
}

}  // namespace
