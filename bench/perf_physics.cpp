// The physics wrapper beside raw Box2D, in one run: a full phone board at rest and with a figure
// falling onto it, stepped as a frame of the scene (four sub-steps, node sync, contacts), and the
// same bodies copied into a bare b2World stepped the same four times.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics_internal.h"
#include "engine/settings_store.h"
#include "model/board.h"
#include "play/headless_driver.h"
#include "play/saved_game.h"
#include "scene_bench_env.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kSubSteps = 4;  // the wrapper's sub-step is 1/240 s
constexpr int kFramesPerRound = 60;
// Untimed frames at the start of a round: a copy starts without Box2D's contact cache (warm
// starting) and sleep timers, and needs a few steps to build them as the live world has.
constexpr int kWarmUpFrames = 6;

// A fresh game on the full board, settled; with `falling`, a figure has just been dropped.
void prepareBoard(TSHeadlessDriver& driver, bool falling) {
  TSInstallHeadlessServices(1);
  storeFullBoard();
  driver.startScene();
  auto& scene = *driver.scene();
  driver.runUntil([&] { return scene.state() == TSGameStateMatching && !scene.boardLocked(); }, 10);
  if (falling) {
    scene.forceSpawn();
    driver.step();
  }
}

b2World& engineWorldOf(TSGameScene& scene) {
  for (const auto& orb : scene.board()->orbs()) {
    if (orb->physicsBody() && orb->physicsBody()->impl().body) {
      return *orb->physicsBody()->impl().body->GetWorld();
    }
  }
  std::abort();
}

// The game's collision rule (who pushes whom, who only reports a touch), so that the bare world
// meets the same contacts; it reads the masks of the engine's bodies the copies point to.
class SameCollisionRule : public b2ContactFilter, public b2ContactListener {
 public:
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    const auto& x = bodyOf(a);
    const auto& y = bodyOf(b);
    return pushes(x, y) || (x.contactTest & y.category) != 0 || (y.contactTest & x.category) != 0;
  }
  void PreSolve(b2Contact* contact, const b2Manifold*) override {
    if (!pushes(bodyOf(contact->GetFixtureA()), bodyOf(contact->GetFixtureB()))) {
      contact->SetEnabled(false);
    }
  }

 private:
  static const TSPhysicsBody::Impl& bodyOf(b2Fixture* fixture) {
    return *reinterpret_cast<TSPhysicsBody::Impl*>(fixture->GetBody()->GetUserData().pointer);
  }
  static bool pushes(const TSPhysicsBody::Impl& x, const TSPhysicsBody::Impl& y) {
    return x.isPushedBy(y) || y.isPushedBy(x);
  }
};

// A bare world holding copies of every body, fixture and mass of the engine's world.
std::unique_ptr<b2World> copyOf(b2World& from) {
  static SameCollisionRule rule;
  auto to = std::make_unique<b2World>(from.GetGravity());
  to->SetContactFilter(&rule);
  to->SetContactListener(&rule);
  // Box2D lists the newest body first: copying from the end keeps the order the solver sees.
  std::vector<b2Body*> bodies;
  for (b2Body* body = from.GetBodyList(); body; body = body->GetNext()) bodies.push_back(body);
  for (auto it = bodies.rbegin(); it != bodies.rend(); ++it) {
    b2Body* body = *it;
    b2BodyDef def;
    def.type = body->GetType();
    def.position = body->GetPosition();
    def.angle = body->GetAngle();
    def.linearVelocity = body->GetLinearVelocity();
    def.angularVelocity = body->GetAngularVelocity();
    def.linearDamping = body->GetLinearDamping();
    def.angularDamping = body->GetAngularDamping();
    def.fixedRotation = body->IsFixedRotation();
    def.awake = body->IsAwake();
    def.allowSleep = body->IsSleepingAllowed();
    def.bullet = body->IsBullet();
    def.gravityScale = body->GetGravityScale();
    def.userData = body->GetUserData();
    b2Body* copy = to->CreateBody(&def);
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
      b2FixtureDef fixtureDef;
      fixtureDef.shape = fixture->GetShape();
      fixtureDef.density = fixture->GetDensity();
      fixtureDef.friction = fixture->GetFriction();
      fixtureDef.restitution = fixture->GetRestitution();
      fixtureDef.filter = fixture->GetFilterData();
      fixtureDef.isSensor = fixture->IsSensor();
      copy->CreateFixture(&fixtureDef);
    }
    b2MassData mass;
    body->GetMassData(&mass);
    copy->SetMassData(&mass);
  }
  return to;
}

void stepBare(b2World& world) {
  world.Step(static_cast<float>(kFrame / kSubSteps), 10, 8);
}

void recordWorld(benchmark::State& state, b2World& world) {
  state.counters["bodies"] = world.GetBodyCount();
  state.counters["contacts"] = world.GetContactCount();
  int awake = 0;
  for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) awake += body->IsAwake();
  state.counters["awake"] = awake;
}

// A falling figure lands within a second, so that board is made afresh every 60 frames (outside
// the timing); a board at rest stays at rest and is made once.
bool startsRound(int frame, bool falling) {
  return frame == 0 || (falling && frame % kFramesPerRound == 0);
}

// With `sleeping` false neither world lets a body sleep, so both certainly do the same work.
void wrapperFrames(benchmark::State& state, bool falling, bool sleeping = true) {
  TSHeadlessDriver driver;
  int frame = 0;
  for (auto _ : state) {
    if (startsRound(frame++, falling)) {
      state.PauseTiming();
      prepareBoard(driver, falling);
      engineWorldOf(*driver.scene()).SetAllowSleeping(sleeping);
      for (int i = 0; i < kWarmUpFrames; ++i) {
        driver.scene()->physicsWorld().simulate(kFrame, *driver.scene());
      }
      state.ResumeTiming();
    }
    driver.scene()->physicsWorld().simulate(kFrame, *driver.scene());
  }
  recordWorld(state, engineWorldOf(*driver.scene()));
}

void rawFrames(benchmark::State& state, bool falling, bool sleeping = true) {
  TSHeadlessDriver driver;
  std::unique_ptr<b2World> world;
  int frame = 0;
  for (auto _ : state) {
    if (startsRound(frame++, falling)) {
      state.PauseTiming();
      prepareBoard(driver, falling);
      world = copyOf(engineWorldOf(*driver.scene()));
      world->SetAllowSleeping(sleeping);
      for (int i = 0; i < kWarmUpFrames * kSubSteps; ++i) stepBare(*world);
      state.ResumeTiming();
    }
    for (int i = 0; i < kSubSteps; ++i) stepBare(*world);
  }
  recordWorld(state, *world);
}

void BM_PhysicsWrapperFigureFalling(benchmark::State& state) {
  wrapperFrames(state, true);
}
void BM_PhysicsWrapperNoSleepFigureFalling(benchmark::State& state) {
  wrapperFrames(state, true, false);
}
void BM_PhysicsRawBox2DNoSleepFigureFalling(benchmark::State& state) {
  rawFrames(state, true, false);
}
void BM_PhysicsRawBox2DFigureFalling(benchmark::State& state) {
  rawFrames(state, true);
}
void BM_PhysicsWrapperAtRest(benchmark::State& state) {
  wrapperFrames(state, false);
}
void BM_PhysicsRawBox2DAtRest(benchmark::State& state) {
  rawFrames(state, false);
}

}  // namespace

BENCHMARK(BM_PhysicsWrapperFigureFalling)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_PhysicsRawBox2DFigureFalling)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_PhysicsWrapperNoSleepFigureFalling)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_PhysicsRawBox2DNoSleepFigureFalling)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_PhysicsWrapperAtRest)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_PhysicsRawBox2DAtRest)->Unit(benchmark::kMicrosecond)->Repetitions(5);

BENCHMARK_MAIN();
