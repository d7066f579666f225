// The physics wrapper beside raw Box2D, in one run: a full phone board at rest and with a figure
// falling onto it, stepped as a frame of the scene (four sub-steps, node sync, contacts), and the
// same live b2World stepped the same four times directly, bypassing the wrapper. Both start from
// the same settled scene, with its contacts, warm starting and sleep timers.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics_internal.h"
#include "engine/settings_store.h"
#include "instruction_count.h"
#include "model/board.h"
#include "play/headless_driver.h"
#include "play/saved_game.h"
#include "tests/helpers/headless_scene.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kSubSteps = 4;  // the wrapper's sub-step is 1/240 s
constexpr int kFramesPerRound = 60;

// A fresh game on the full board, settled; with `falling`, a figure has just been dropped.
void prepareBoard(TSHeadlessDriver& driver, bool falling) {
  TSGameContext context = TSHeadlessTestContext(1);
  storeFullBoard(*context.settings);
  driver.setContext(context);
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

// The game's collision rule (who pushes whom, who only reports a touch) without the wrapper's
// contact reports: the baseline steps the live world under this rule in place of the wrapper's.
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

void stepBare(b2World& world) {
  world.Step(static_cast<float>(kTSPhysicsSubStep), kTSVelocityIterations, kTSPositionIterations);
}

void recordWorld(benchmark::State& state, b2World& world) {
  state.counters["bodies"] = world.GetBodyCount();
  state.counters["contacts"] = world.GetContactCount();
  int awake = 0;
  for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) awake += body->IsAwake();
  state.counters["awake"] = awake;
}

// One benchmark iteration is a round of 60 frames, the same frames in both worlds. A falling
// figure lands within a second, so that board is made afresh for every round (outside the
// timing); a board at rest stays at rest and is made once.
template <typename StepFrame>
void rounds(benchmark::State& state, bool falling, bool bare, StepFrame stepFrame) {
  static SameCollisionRule rule;
  TSHeadlessDriver driver(TSHeadlessTestContext(1));
  bool made = false;
  for (auto _ : state) {
    if (falling || !made) {
      state.PauseTiming();
      prepareBoard(driver, falling);
      made = true;
      if (bare) {
        engineWorldOf(*driver.scene()).SetContactFilter(&rule);
        engineWorldOf(*driver.scene()).SetContactListener(&rule);
      }
      state.ResumeTiming();
    }
    TSCountedWork counted(kFramesPerRound);
    TSGameScene& scene = *driver.scene();
    b2World& world = engineWorldOf(scene);
    for (int frame = 0; frame < kFramesPerRound; ++frame) stepFrame(scene, world);
  }
  recordWorld(state, engineWorldOf(*driver.scene()));
  state.counters["perFrame"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kFramesPerRound),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A frame of the scene's physics through the wrapper: sub-steps, node sync, contact reports.
void wrapperFrames(benchmark::State& state, bool falling) {
  rounds(state, falling, false,
         [](TSGameScene& scene, b2World&) { scene.physicsWorld().simulate(kFrame, scene); });
}

// The live world of the same scene, stepped without the wrapper: no node sync, no contact
// reports, the same collision rule.
void rawFrames(benchmark::State& state, bool falling) {
  rounds(state, falling, true, [](TSGameScene&, b2World& world) {
    for (int i = 0; i < kSubSteps; ++i) stepBare(world);
  });
}

void BM_PhysicsWrapperFigureFalling(benchmark::State& state) {
  wrapperFrames(state, true);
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

BENCHMARK(BM_PhysicsWrapperFigureFalling)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhysicsRawBox2DFigureFalling)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhysicsWrapperAtRest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhysicsRawBox2DAtRest)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
