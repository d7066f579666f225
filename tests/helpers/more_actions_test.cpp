// Show, hide and the label colour fade, run through the engine's action passes.
#include <gtest/gtest.h>

#include "engine/action.h"
#include "engine/label_node.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "presentation/more_actions.h"

namespace {

const TSColor kBlack = {0, 0, 0, 1};
const TSColor kWhite = {1, 1, 1, 1};
const TSColor kRed = {1, 0, 0, 1};

void expectColorNear(TSColor actual, TSColor expected) {
  EXPECT_NEAR(actual.red, expected.red, 1e-6);
  EXPECT_NEAR(actual.green, expected.green, 1e-6);
  EXPECT_NEAR(actual.blue, expected.blue, 1e-6);
  EXPECT_NEAR(actual.alpha, expected.alpha, 1e-6);
}

// Actions advance in a scene's action passes; every node of a test lives in its own scene.
class MoreActionsTest : public testing::Test {
 protected:
  void pass(double dt) { scene->runActionPass(dt); }
  /// Runs an action through its first pass, which counts no time.
  void start(TSNode& node, std::shared_ptr<TSAction> action) {
    node.runAction(std::move(action));
    pass(0);
  }

  std::shared_ptr<TSNode> plainNode() {
    auto node = TSNode::create();
    scene->addChild(node);
    return node;
  }

  std::shared_ptr<TSLabelNode> labelWithColor(TSColor color) {
    auto label = TSLabelNode::labelNodeWithFontNamed("Lato-Bold");
    label->setFontColor(color);
    scene->addChild(label);
    return label;
  }

  std::shared_ptr<TSScene> scene = TSScene::sceneWithSize({320, 480});
};

}  // namespace

TEST_F(MoreActionsTest, ShowAndHideWorkInsideSequences) {
  auto node = plainNode();
  start(*node, TSAction::sequence(
                   {MoreActions::hide(), TSAction::waitForDuration(1), MoreActions::show()}));
  pass(0.5);
  EXPECT_TRUE(node->isHidden());
  pass(0.6);
  EXPECT_FALSE(node->isHidden());
  EXPECT_FALSE(node->hasActions());
}

TEST_F(MoreActionsTest, ColorizeFadesLinearlyAndEndsExactlyAtTarget) {
  auto label = labelWithColor(kBlack);
  start(*label, MoreActions::colorizeLabelWithColor({1, 1, 1, 0}, 1.0));
  pass(0.25);
  expectColorNear(label->fontColor(), {0.25f, 0.25f, 0.25f, 0.75f});
  pass(0.25);
  expectColorNear(label->fontColor(), {0.5f, 0.5f, 0.5f, 0.5f});
  pass(0.75);
  EXPECT_EQ(label->fontColor(), (TSColor{1, 1, 1, 0}));
}

TEST_F(MoreActionsTest, StartColourIsRecordedOncePerActionObject) {
  auto fade = MoreActions::colorizeLabelWithColor(kWhite, 1.0);
  auto first = labelWithColor(kBlack);
  start(*first, fade);
  pass(0.5);

  // A later run of the same object, on a red label, starts from the black recorded first.
  auto second = labelWithColor(kRed);
  start(*second, fade);
  pass(0.5);
  expectColorNear(second->fontColor(), {0.5f, 0.5f, 0.5f, 1});

  // The same within one sequence: the second run goes black-to-white again, not white-to-white.
  auto blinking = labelWithColor(kBlack);
  auto once = MoreActions::colorizeLabelWithColor(kWhite, 1.0);
  start(*blinking, TSAction::sequence({once, once}));
  pass(1.5);
  expectColorNear(blinking->fontColor(), {0.5f, 0.5f, 0.5f, 1});

  // A fresh action object records afresh.
  auto red = labelWithColor(kRed);
  start(*red, MoreActions::colorizeLabelWithColor(kWhite, 1.0));
  pass(0.5);
  expectColorNear(red->fontColor(), {1, 0.5f, 0.5f, 1});
}

TEST_F(MoreActionsTest, ColorizeLeavesOtherNodesAloneAndRecordsNothingFromThem) {
  auto fade = MoreActions::colorizeLabelWithColor(kWhite, 1.0);
  auto plain = plainNode();
  start(*plain, fade);
  pass(2);
  EXPECT_FALSE(plain->hasActions());

  auto label = labelWithColor(kRed);
  start(*label, fade);
  pass(0.5);
  expectColorNear(label->fontColor(), {1, 0.5f, 0.5f, 1});
}
