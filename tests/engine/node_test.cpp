// The node tree: children, draw order, copies, point conversion, scene membership.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/action.h"
#include "engine/draw_order.h"
#include "engine/label_node.h"
#include "engine/physics.h"
#include "engine/scene.h"
#include "engine/sprite_node.h"
#include "engine/texture.h"

namespace {

TEST(NodeTest, ChildrenKeepOrderOfAdditionAndDrawByZ) {
  auto parent = TSNode::create();
  auto a = TSNode::create(), b = TSNode::create(), c = TSNode::create();
  a->setName("a");
  b->setName("b");
  c->setName("c");
  b->setZPosition(1);
  parent->addChild(a);
  parent->addChild(b);
  parent->addChild(c);
  // Equal z keeps the order of addition, so a and c, both at 0, come before b at 1 although b was
  // added second.
  auto order = parent->childrenInDrawOrder();
  EXPECT_EQ(order[0], a);
  EXPECT_EQ(order[1], c);
  EXPECT_EQ(order[2], b);
  EXPECT_EQ(parent->childNodeWithName("c"), c);
  EXPECT_EQ(parent->childNodeWithName("missing"), nullptr);

  auto other = TSNode::create();
  // Adding a node that already has a parent takes it out of the old one, whose list drops from
  // three to two.
  other->addChild(a);  // moves it
  EXPECT_EQ(a->parent(), other);
  EXPECT_EQ(parent->children().size(), 2u);
  // Here a is already a child of other, so taking other in would close a loop; the call leaves the
  // tree as it was.
  a->addChild(other);  // a cycle is refused
  EXPECT_TRUE(a->children().empty());
  parent->removeAllChildren();
  EXPECT_EQ(b->parent(), nullptr);
}

// The game's own case: the display's labels (z 0.25) under the orbs (0.75) and the wash (0.5)
// of the board, while the display's bar (0.25 + 0.5) ties with the orbs and keeps tree order.
TEST(NodeTest, GlobalZAddsUpDownTheTreeAndTiesKeepTreeOrder) {
  auto root = TSNode::create();
  auto add = [](const std::shared_ptr<TSNode>& parent, const char* name, float z) {
    auto n = TSNode::create();
    n->setName(name);
    n->setZPosition(z);
    parent->addChild(n);
    return n;
  };
  auto board = add(root, "board", 0);
  add(board, "orb", 0.75f);
  add(board, "wash", 0.5f);
  auto hud = add(root, "hud", 0.25f);
  add(hud, "score", 0);
  add(hud, "bar", 0.5f);
  auto banner = add(root, "banner", 0.5f);
  add(banner, "under", -0.5f);
  auto hidden = add(root, "hidden", 2);
  // Hiding a node leaves out its whole subtree, so neither it nor "inside" is among the names
  // below; the node with alpha 0 is missing too.
  hidden->setHidden(true);
  add(hidden, "inside", 0);
  add(root, "clear", 3)->setAlpha(0);

  std::vector<TSDrawItem> items;
  std::vector<uint32_t> order;
  // The order holds indices into items, and an item's parent is an index into items as well,
  // negative where it has none.
  TSListNodesForDrawing(*root, 1, items, order);
  std::vector<std::string> names;
  for (uint32_t i : order) names.push_back(items[i].node->name());
  // Added up from the root, z is 0 for board and under (0.5 - 0.5), 0.25 for hud and score, 0.5
  // for wash and banner, and 0.75 for orb and bar. Within each pair the node that comes first in
  // the tree is drawn first.
  EXPECT_EQ(names, (std::vector<std::string>{"board", "under", "hud", "score", "wash", "banner",
                                             "orb", "bar"}));
  for (const auto& item : items) {
    if (item.parent < 0) continue;
    EXPECT_EQ(items[item.parent].node, item.node->parentNode());
    EXPECT_FLOAT_EQ(item.z, items[item.parent].z + item.node->zPosition());
  }
}

TEST(NodeTest, SceneIsFoundFromAnyDepthAndLostOnRemoval) {
  auto scene = TSScene::sceneWithSize({100, 100});
  auto board = TSNode::create();
  auto orb = TSNode::create();
  board->addChild(orb);
  EXPECT_EQ(orb->scene(), nullptr);
  scene->addChild(board);
  // The orb was attached to the board before the board had a scene, so the answer must come
  // through the parents and not from the moment of adding.
  EXPECT_EQ(orb->scene(), scene);
  EXPECT_EQ(scene->scene(), scene);
  board->removeFromParent();
  EXPECT_EQ(orb->scene(), nullptr);
}

// The game builds its scenes' trees in their constructors.
class BuiltInConstructorScene : public TSScene {
 public:
  BuiltInConstructorScene() : TSScene({320, 480}) {
    board = TSNode::create();
    addChild(board);
    orb = TSNode::create();
    board->addChild(orb);
    orb->setPhysicsBody(TSPhysicsBody::bodyWithRectangleOfSize({10, 10}));
    // No shared pointer owns the scene until its constructor has finished, so these lines compare
    // raw addresses. The results are kept in flags for the test to read afterwards.
    parentSeenInConstructor = orb->parent() == board && board->parent().get() == this;
    sceneSeenInConstructor = orb->scene().get() == this;
  }
  std::shared_ptr<TSNode> board, orb;
  bool parentSeenInConstructor = false;
  bool sceneSeenInConstructor = false;
};

TEST(NodeTest, ATreeBuiltInASceneConstructorIsWhole) {
  auto scene = std::make_shared<BuiltInConstructorScene>();
  EXPECT_TRUE(scene->parentSeenInConstructor);
  EXPECT_TRUE(scene->sceneSeenInConstructor);
  // Once the scene is owned, the same links have to lead to it, though the tree was built before
  // that.
  EXPECT_EQ(scene->orb->scene(), scene);
  EXPECT_EQ(scene->board->parent(), scene);
  EXPECT_EQ(scene->orb->physicsBody()->node(), scene->orb);
}

TEST(NodeTest, PointsConvertThroughTranslationScaleAndRotation) {
  auto scene = TSScene::sceneWithSize({320, 480});
  auto board = TSNode::create();
  board->setPosition({10, 20});
  auto orb = TSNode::create();
  orb->setPosition({27.5f, 27.5f});
  orb->setScale(0.5f);
  auto turned = TSNode::create();
  turned->setPosition({100, 0});
  turned->setZRotation(std::numbers::pi_v<float> / 2);
  scene->addChild(board);
  board->addChild(orb);
  board->addChild(turned);

  // In the board the point is (-290.5, 27.5). Less the orb's position that is (-318, 0), and
  // dividing by the scale of 0.5 gives (-636, 0).
  TSPoint inOrb = orb->convertPointFromNode({27.5f - 318, 27.5f}, *board);
  EXPECT_NEAR(inOrb.x, -636, 1e-3);
  EXPECT_NEAR(inOrb.y, 0, 1e-3);
  // Scaling gives (1, 2), the orb's position makes it (28.5, 29.5) and the board's (38.5, 49.5).
  TSPoint inScene = orb->convertPointToNode({2, 4}, *scene);
  EXPECT_NEAR(inScene.x, 38.5f, 1e-4);
  EXPECT_NEAR(inScene.y, 49.5f, 1e-4);
  // A quarter turn takes (1, 0) to (0, 1), so positive angles turn counterclockwise; the position
  // then adds 100 to x.
  TSPoint fromTurned = turned->convertPointToNode({1, 0}, *board);
  EXPECT_NEAR(fromTurned.x, 100, 1e-4);
  EXPECT_NEAR(fromTurned.y, 1, 1e-4);
  TSPoint back = turned->convertPointFromNode(fromTurned, *board);
  EXPECT_NEAR(back.x, 1, 1e-4);
  EXPECT_NEAR(back.y, 0, 1e-4);
}

TEST(NodeTest, CopyIsDeepAndKeepsEachKind) {
  TSTextureCache textures(nullptr);
  auto sprite = TSSpriteNode::spriteNodeWithImageNamed(textures, "Orb");
  sprite->setColor({1, 0, 0, 1});
  sprite->setColorBlendFactor(1);
  sprite->setPosition({5, 6});
  sprite->setName("orb");
  auto label = TSLabelNode::labelNodeWithFontNamed("Sans");
  label->setText("7");
  sprite->addChild(label);
  auto body = TSPhysicsBody::bodyWithRectangleOfSize({40, 53});
  body->setMass(2);
  body->setCategoryBitMask(2);
  sprite->setPhysicsBody(body);
  sprite->runAction(TSAction::waitForDuration(1));

  // The cast succeeds only if the copy is a sprite itself and not a plain node; the label below is
  // checked the same way.
  auto copy = std::dynamic_pointer_cast<TSSpriteNode>(sprite->copy());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->texture(), sprite->texture());  // one texture per image name
  EXPECT_EQ(copy->color(), sprite->color());
  EXPECT_EQ(copy->position(), sprite->position());
  EXPECT_EQ(copy->name(), "orb");
  // The running wait stays with the original: a copy starts without actions.
  EXPECT_FALSE(copy->hasActions());
  ASSERT_EQ(copy->children().size(), 1u);
  auto labelCopy = std::dynamic_pointer_cast<TSLabelNode>(copy->children()[0]);
  ASSERT_TRUE(labelCopy);
  EXPECT_NE(labelCopy, label);
  EXPECT_EQ(labelCopy->text(), "7");
  EXPECT_EQ(labelCopy->parent(), copy);
  ASSERT_TRUE(copy->physicsBody());
  // A body belongs to one node, so the copy needs its own with the same mass and mask, while the
  // original body stays with the original sprite.
  EXPECT_NE(copy->physicsBody(), body);
  EXPECT_EQ(copy->physicsBody()->node(), copy);
  EXPECT_FLOAT_EQ(copy->physicsBody()->mass(), 2);
  EXPECT_EQ(copy->physicsBody()->categoryBitMask(), 2u);
  EXPECT_EQ(body->node(), sprite);
}

TEST(NodeTest, ImageSpritesTakeTheProvidersSizeOrNone) {
  class Provider : public TSImageProvider {
   public:
    // Knows a single image; the zero size for other names is what the missing sprite ends up with.
    TSSize imageSize(const std::string& name) const override {
      return name == "Orb" ? TSSize{53, 53} : TSSize{};
    }
  };
  TSTextureCache measured(std::make_shared<Provider>());
  EXPECT_EQ(TSSpriteNode::spriteNodeWithImageNamed(measured, "Orb")->size(), (TSSize{53, 53}));
  EXPECT_EQ(TSSpriteNode::spriteNodeWithImageNamed(measured, "Missing")->size(), (TSSize{0, 0}));
  // Two sprites of one image share its texture.
  EXPECT_EQ(TSSpriteNode::spriteNodeWithImageNamed(measured, "Orb")->texture(),
            TSSpriteNode::spriteNodeWithImageNamed(measured, "Orb")->texture());
  // With no provider to ask, even a known name gives a sprite of zero size instead of a failure.
  TSTextureCache unmeasured(nullptr);
  EXPECT_EQ(TSSpriteNode::spriteNodeWithImageNamed(unmeasured, "Orb")->size(), (TSSize{0, 0}));
  auto plain = TSSpriteNode::spriteNodeWithColor({0, 1, 0, 1}, {4, 5});
  EXPECT_EQ(plain->texture(), nullptr);
  EXPECT_EQ(plain->anchorPoint(), (TSPoint{0.5f, 0.5f}));
}

}  // namespace
