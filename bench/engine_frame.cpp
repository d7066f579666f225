// What one engine frame costs: 100 sprites running actions and 80 dynamic bodies falling and
// stacking inside an edge loop, at 60 frames per second; and the physics wrapper alone against
// plain Box2D stepping the same bodies with the same sub-steps.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "engine/action.h"
#include "engine/physics.h"
#include "engine/physics_internal.h"
#include "engine/scene.h"
#include "engine/scene_view.h"
#include "engine/sprite_node.h"

namespace {

constexpr float kSlot = 53;

float bodyX(int i) {
  return kSlot / 2 + 1 + static_cast<float>(i % 6) * kSlot;
}
float bodyY(int i) {
  return 600 + static_cast<float>(i / 6) * (kSlot + 5.f);
}
float bodyRestitution(int i) {
  return 0.08f + 0.01f * static_cast<float>(i % 17);
}

// The board's edge loop and `bodies` orbs in six columns above it, as the game makes them.
std::shared_ptr<TSScene> makeStackScene(int bodies) {
  auto scene = TSScene::sceneWithSize({320, 480});
  auto board = TSNode::create();
  board->setPhysicsBody(TSPhysicsBody::bodyWithEdgeLoopFromRect({{0, 0}, {320, 4 * 480}}));
  scene->addChild(board);
  for (int i = 0; i < bodies; ++i) {
    auto orb = TSSpriteNode::spriteNodeWithColor(TSColor::white(), {kSlot, kSlot});
    orb->setPosition({bodyX(i), bodyY(i)});
    auto body = TSPhysicsBody::bodyWithRectangleOfSize({0.75f * kSlot, kSlot});
    body->setMass(2);
    body->setFriction(0);
    body->setRestitution(bodyRestitution(i));
    body->setLinearDamping(0);
    body->setAllowsRotation(false);
    orb->setPhysicsBody(body);
    board->addChild(orb);
  }
  return scene;
}

std::shared_ptr<TSScene> makeBusyScene(int sprites, int bodies) {
  auto scene = makeStackScene(bodies);
  // The kind of actions the game runs: colour cycles, flashes, moves.
  std::vector<std::shared_ptr<TSAction>> cycle;
  for (int i = 0; i < 9; ++i) {
    cycle.push_back(TSAction::colorizeWithColor({i / 8.f, 1 - i / 8.f, 0.5f, 1}, 1, 0.2));
  }
  auto colours = TSAction::repeatActionForever(TSAction::sequence(cycle));
  auto flash = TSAction::repeatActionForever(
      TSAction::sequence({TSAction::fadeAlphaTo(0.35f, 0.175), TSAction::fadeOutWithDuration(0.175),
                          TSAction::waitForDuration(0.1)}));
  auto drift = TSAction::repeatActionForever(
      TSAction::sequence({TSAction::moveBy({10, 0}, 0.3), TSAction::moveBy({-10, 0}, 0.3)}));
  for (int i = 0; i < sprites; ++i) {
    auto sprite = TSSpriteNode::spriteNodeWithColor(TSColor::white(), {20, 20});
    sprite->setPosition({static_cast<float>(i % 10) * 30, static_cast<float>(i / 10) * 40});
    scene->addChild(sprite);
    sprite->runAction(i % 3 == 0 ? colours : i % 3 == 1 ? flash : drift);
  }
  return scene;
}

// The same edge loop and orbs straight in Box2D: what the wrapper adds is measured against this.
class RawStack {
 public:
  explicit RawStack(int bodies) : world_(b2Vec2(0, -9.8f)) {
    const float m = kTSPointsPerMetre;
    b2BodyDef groundDef;
    b2Body* ground = world_.CreateBody(&groundDef);
    const float s = kTSBodySkin;
    b2Vec2 loop[] = {
        {-s, -s}, {-s, 4 * 480 / m + s}, {320 / m + s, 4 * 480 / m + s}, {320 / m + s, -s}};
    b2ChainShape chain;
    chain.CreateLoop(loop, 4);
    ground->CreateFixture(&chain, 0);
    const float halfWidth = 0.75f * kSlot / 2 / m - s, halfHeight = kSlot / 2 / m - s;
    b2PolygonShape box;
    box.SetAsBox(halfWidth, halfHeight);
    for (int i = 0; i < bodies; ++i) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      def.position = {bodyX(i) / m, bodyY(i) / m};
      def.fixedRotation = true;
      def.linearDamping = 0;
      b2FixtureDef fixture;
      fixture.shape = &box;
      fixture.density = 2 / (4 * halfWidth * halfHeight);
      fixture.friction = 0;
      fixture.restitution = bodyRestitution(i);
      world_.CreateBody(&def)->CreateFixture(&fixture);
    }
  }
  /// One 1/60 s frame in the wrapper's sub-steps.
  void frame() {
    for (int step = 0; step < 4; ++step) {
      world_.Step(static_cast<float>(kTSPhysicsSubStep), kTSVelocityIterations,
                  kTSPositionIterations);
    }
  }

 private:
  b2World world_;
};

// Frames while the bodies are still falling and colliding: the scene is rebuilt after each second
// of simulated time so the physics never gets to sleep.
template <typename MakeScene>
void runFallingFrames(benchmark::State& state, MakeScene makeScene) {
  int frame = 0;
  auto scene = makeScene();
  TSSceneView view;
  view.presentScene(scene);
  for (auto _ : state) {
    if (frame == 60) {
      state.PauseTiming();
      scene = makeScene();
      view.presentScene(scene);
      frame = 0;
      state.ResumeTiming();
    }
    view.advanceFrame(frame++ / 60.0);
  }
}

void BM_EngineFrameFalling(benchmark::State& state) {
  runFallingFrames(state, [] { return makeBusyScene(100, 80); });
}
BENCHMARK(BM_EngineFrameFalling);

// Frames once the 80 bodies have settled into stacks and the 100 sprites keep animating.
void BM_EngineFrameSettled(benchmark::State& state) {
  auto scene = makeBusyScene(100, 80);
  TSSceneView view;
  view.presentScene(scene);
  int frame = 0;
  for (; frame < 60 * 8; ++frame) view.advanceFrame(frame / 60.0);
  for (auto _ : state) view.advanceFrame(frame++ / 60.0);
}
BENCHMARK(BM_EngineFrameSettled);

// The physics wrapper alone (no actions) while the bodies fall, and plain Box2D doing the same.
void BM_PhysicsFrameFalling(benchmark::State& state) {
  runFallingFrames(state, [] { return makeStackScene(80); });
}
BENCHMARK(BM_PhysicsFrameFalling);

void BM_RawBox2DFrameFalling(benchmark::State& state) {
  int frame = 0;
  auto stack = std::make_unique<RawStack>(80);
  for (auto _ : state) {
    if (frame == 60) {
      state.PauseTiming();
      stack = std::make_unique<RawStack>(80);
      frame = 0;
      state.ResumeTiming();
    }
    if (frame++ > 0) stack->frame();  // as the wrapper, whose first frame does not step
  }
}
BENCHMARK(BM_RawBox2DFrameFalling);

}  // namespace

BENCHMARK_MAIN();
