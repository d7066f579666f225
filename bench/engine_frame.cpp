// What one engine frame costs: 100 sprites running actions and 80 dynamic bodies falling and
// stacking inside an edge loop, at 60 frames per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/action.h"
#include "engine/physics.h"
#include "engine/scene.h"
#include "engine/scene_view.h"
#include "engine/sprite_node.h"

namespace {

constexpr float kSlot = 53;

std::shared_ptr<TSScene> makeBusyScene(int sprites, int bodies) {
  auto scene = TSScene::sceneWithSize({320, 480});
  auto board = TSNode::create();
  board->setPhysicsBody(TSPhysicsBody::bodyWithEdgeLoopFromRect({{0, 0}, {320, 4 * 480}}));
  scene->addChild(board);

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

  for (int i = 0; i < bodies; ++i) {
    auto orb = TSSpriteNode::spriteNodeWithColor(TSColor::white(), {kSlot, kSlot});
    orb->setPosition({kSlot / 2 + 1 + (i % 6) * kSlot, 600 + (i / 6) * (kSlot + 5.f)});
    auto body = TSPhysicsBody::bodyWithRectangleOfSize({0.75f * kSlot, kSlot});
    body->setMass(2);
    body->setFriction(0);
    body->setRestitution(0.08f + 0.01f * (i % 17));
    body->setLinearDamping(0);
    body->setAllowsRotation(false);
    orb->setPhysicsBody(body);
    board->addChild(orb);
  }
  return scene;
}

// Every frame while the bodies are still falling and colliding (the scene is rebuilt each
// second of simulated time so the physics never gets to sleep).
void BM_EngineFrameFalling(benchmark::State& state) {
  int frame = 0;
  auto scene = makeBusyScene(100, 80);
  TSSceneView view;
  view.presentScene(scene);
  for (auto _ : state) {
    if (frame == 60) {
      state.PauseTiming();
      scene = makeBusyScene(100, 80);
      view.presentScene(scene);
      frame = 0;
      state.ResumeTiming();
    }
    view.advanceFrame(frame++ / 60.0);
  }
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

}  // namespace

BENCHMARK_MAIN();
