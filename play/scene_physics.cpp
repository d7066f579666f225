// The scene's physics glue: when the world runs, contacts passed to the orbs, and the clamp
// that keeps orbs in their columns while figures arrive.
#include <memory>

#include "model/board.h"
#include "model/orb.h"
#include "play/game_scene.h"

namespace {

// Single bits, tested with & against a body's mask; they have to agree with the categories given
// to the board's and orbs' bodies.
constexpr uint32_t kBoardCategory = 1;
constexpr uint32_t kOrbCategory = 2;

}  // namespace

// Lock and physics switch together: while locked, touchBegan takes no row. A caller that wants a
// locked but still board, as touchEnded does, must call disablePhysics afterwards.
void TSGameScene::lockBoard() {
  boardLocked_ = true;
  enablePhysics();
}

void TSGameScene::unlockBoard() {
  boardLocked_ = false;
  disablePhysics();
}

void TSGameScene::enablePhysics() {
  physicsWorld().setSpeed(1.0f);
}

void TSGameScene::disablePhysics() {
  physicsWorld().setSpeed(0.0f);
}

// The two bodies can come in either order, so each is sorted by its category first. A node that is
// not an orb casts to null and is skipped below.
void TSGameScene::didBeginContact(const TSPhysicsContact& contact) {
  std::shared_ptr<TSNode> boardNode;
  std::shared_ptr<TSOrbNode> orbA;
  std::shared_ptr<TSOrbNode> orbB;
  if (!contact.bodyA || !contact.bodyB) return;
  if (contact.bodyA->categoryBitMask() & kBoardCategory) {
    boardNode = contact.bodyA->node();
  } else if (contact.bodyA->categoryBitMask() & kOrbCategory) {
    orbA = std::dynamic_pointer_cast<TSOrbNode>(contact.bodyA->node());
  }
  if (contact.bodyB->categoryBitMask() & kBoardCategory) {
    boardNode = contact.bodyB->node();
  } else if (contact.bodyB->categoryBitMask() & kOrbCategory) {
    orbB = std::dynamic_pointer_cast<TSOrbNode>(contact.bodyB->node());
  }
  const float impulse = contact.collisionImpulse;
  if (boardNode) {
    if (orbA) orbA->collideWithBoard(*boardNode, impulse);
    if (orbB) orbB->collideWithBoard(*boardNode, impulse);
  }
  // Both orbs are told, each with the other as its partner, so neither handler has to act for
  // both.
  if (orbA && orbB) {
    orbA->collideWithOrb(*orbB, impulse);
    orbB->collideWithOrb(*orbA, impulse);
  }
}

// Limited to a locked board in the spawning state, so that a dragged row's x is left to the
// finger.
void TSGameScene::didSimulatePhysics() {
  if (!boardLocked_ || state_ != TSGameStateSpawning) return;
  for (const auto& orb : board_->orbs()) orb->clampXAxis();
}
