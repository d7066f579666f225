// The headless engine demo scene.
#include "engine_demo.h"

#include <cstdio>

#include "engine/action.h"

namespace {
const TSColor kSpriteColors[] = {
    {0.9f, 0.2f, 0.2f, 1},  {0.2f, 0.7f, 0.3f, 1}, {0.2f, 0.4f, 0.9f, 1},
    {0.95f, 0.8f, 0.1f, 1}, {0.7f, 0.3f, 0.8f, 1},
};
}  // namespace

std::shared_ptr<TSEngineDemoScene> TSEngineDemoScene::demoSceneWithSize(TSSize size,
                                                                        int spriteCount) {
  return std::shared_ptr<TSEngineDemoScene>(new TSEngineDemoScene(size, spriteCount));
}

TSEngineDemoScene::TSEngineDemoScene(TSSize size, int spriteCount) : TSScene(size) {
  setBackgroundColor(TSColor::white());
  physicsWorld().setContactDelegate(this);

  auto floor = TSNode::create();
  auto loop = TSPhysicsBody::bodyWithEdgeLoopFromRect({{0, 0}, {size.width, 4 * size.height}});
  // Category 1 is the floor loop and 2 the sprites, so the sprites' mask of 3 below covers both.
  // didBeginContact() relies on the 1 to recognise the floor.
  loop->setCategoryBitMask(1);
  loop->setContactTestBitMask(2);
  floor->setPhysicsBody(loop);
  addChild(floor);

  // One slot more than there are sprites leaves a margin at both sides. A width of 320 with 4
  // sprites gives slots of 64, centres at 64 to 256 and boxes 48 wide with gaps of 16.
  float slot = size.width / static_cast<float>(spriteCount + 1);
  for (int i = 0; i < spriteCount; ++i) {
    TSColor color = kSpriteColors[i % std::size(kSpriteColors)];
    auto sprite = TSSpriteNode::spriteNodeWithColor(color, {0.75f * slot, slot});
    // Each sprite starts a tenth of the height above the one before, so they do not all land
    // together.
    sprite->setPosition({slot * static_cast<float>(i + 1), size.height * (0.6f + 0.1f * i)});
    auto body = TSPhysicsBody::bodyWithRectangleOfSize(sprite->size());
    body->setCategoryBitMask(2);
    body->setCollisionBitMask(3);
    body->setContactTestBitMask(3);
    body->setMass(2);
    body->setFriction(0);
    body->setRestitution(0.2f);
    body->setAllowsRotation(false);
    sprite->setPhysicsBody(body);
    addChild(sprite);
    sprites_.push_back(sprite);
    // Kept in step with sprites_: the same index means the same sprite in both.
    resting_.push_back(false);
  }

  label_ = TSLabelNode::labelNodeWithFontNamed("Lato-Regular");
  label_->setText("Tessilo");
  label_->setFontColor(TSColor::black());
  label_->setPosition({size.width / 2, size.height * 0.9f});
  addChild(label_);
  // The completion runs after 0.5 + 1.0 = 1.5 s and sets the flag that isFinished() waits for.
  label_->runAction(
      TSAction::sequence({TSAction::waitForDuration(0.5), TSAction::fadeOutWithDuration(1.0)}),
      [this] {
        labelFaded_ = true;
        note("label faded out");
      });
}

void TSEngineDemoScene::didBeginContact(const TSPhysicsContact& contact) {
  ++contacts_;
  // Looks for the sprites among the two bodies. A hit between two sprites matches both and records
  // two lines, while one with the floor records a single line; contacts_ rises by one either way.
  for (size_t i = 0; i < sprites_.size(); ++i) {
    const auto& body = sprites_[i]->physicsBody();
    if (contact.bodyA != body && contact.bodyB != body) continue;
    bool floor = contact.bodyA->categoryBitMask() == 1 || contact.bodyB->categoryBitMask() == 1;
    char text[96];
    std::snprintf(text, sizeof text, "sprite %zu touched %s, impulse %.0f", i,
                  floor ? "the floor" : "another sprite", contact.collisionImpulse);
    note(text);
  }
}

void TSEngineDemoScene::didSimulatePhysics() {
  for (size_t i = 0; i < sprites_.size(); ++i) {
    // The flag latches: a sprite is reported the first time it rests, and being knocked about
    // later neither clears the flag nor adds another line.
    if (resting_[i] || !sprites_[i]->physicsBody()->isResting()) continue;
    resting_[i] = true;
    char text[64];
    std::snprintf(text, sizeof text, "sprite %zu rests at y = %.1f", i, sprites_[i]->position().y);
    note(text);
  }
}

bool TSEngineDemoScene::isFinished() const {
  // With no sprites the loop finds nothing to wait for, and the label alone decides.
  for (bool rests : resting_) {
    if (!rests) return false;
  }
  return labelFaded_;
}

void TSEngineDemoScene::note(const std::string& text) {
  char stamp[32];
  // The stamp is scene time in seconds, padded to six characters so that the lines align: 1.5
  // becomes " 1.500 s  ".
  std::snprintf(stamp, sizeof stamp, "%6.3f s  ", sceneTime());
  events_.push_back(stamp + text);
}
