// The board's creation, slot queries in list order, placement and removal.
#include <gtest/gtest.h>

#include "engine/label_node.h"
#include "engine/physics.h"
#include "model/orb_statistics.h"
#include "model_fixtures.h"

namespace {

// Checks the board against orbs placed at known slots, so expected values follow from slot
// arithmetic. The board keeps its orbs in one list, and row and column queries answer in the order
// the orbs were added. An orb has both a slot and a scene position, and some tests change just one
// of them to show which one a method reads. On the phone a slot edge is 53 and slot (0, 0) is
// centred at 27.5.
class PhoneBoard : public BoardTest {};

class TabletBoard : public BoardTest {
 protected:
  TabletBoard() : BoardTest(TSDeviceClassTablet) {}
};

class CountingSink : public TSOrbStatisticsSink {
 public:
  void destroyedOrbOfColor(int32_t color) override { colors.push_back(color); }
  std::vector<int32_t> colors;
};

}  // namespace

TEST_F(PhoneBoard, CreationSizesRowsBoundaryAndEffectNodes) {
  EXPECT_EQ(board_->rowsNumber(), 10u);
  EXPECT_TRUE(board_->orbs().empty());
  EXPECT_EQ(board_->game().lock(), game_);
  const auto& boundary = board_->physicsBody();
  ASSERT_TRUE(boundary);
  EXPECT_EQ(boundary->categoryBitMask(), 1u);
  EXPECT_EQ(boundary->contactTestBitMask(), 2u);
  EXPECT_GE(board_->orbsHighlightTimer(), 2.0);
  EXPECT_LE(board_->orbsHighlightTimer(), 8.0);

  const auto& gradient = board_->topGradientNode();
  EXPECT_EQ(gradient->anchorPoint(), (TSPoint{0, 1}));
  EXPECT_EQ(gradient->position(), (TSPoint{0, 568}));
  EXPECT_TRUE(gradient->isHidden());
  EXPECT_EQ(gradient->alpha(), 0.0f);
  EXPECT_EQ(gradient->colorBlendFactor(), 1.0f);  // the warning colour tints it fully
  EXPECT_EQ(gradient->zPosition(), 0.05f);
  const auto& banner = board_->extraScoreBkg();
  EXPECT_EQ(banner->size(), (TSSize{320, 106}));
  EXPECT_EQ(banner->position(), (TSPoint{160, 371}));
  EXPECT_TRUE(banner->isHidden());
  EXPECT_EQ(banner->zPosition(), 1.0f);  // above the orbs
  EXPECT_TRUE(SameColor(banner->color(), {123 / 255.0f, 123 / 255.0f, 123 / 255.0f, 40 / 255.0f}));
  const auto& label = board_->extraScoreLabel();
  EXPECT_EQ(label->parent(), banner);
  EXPECT_EQ(label->position(), (TSPoint{0, 0}));
  EXPECT_EQ(label->fontName(), "HelveticaNeue-UltraLight");
  EXPECT_EQ(label->fontSize(), 36.0f);
  EXPECT_TRUE(SameColor(label->fontColor(), {118 / 255.0f, 118 / 255.0f, 118 / 255.0f, 1}));
  EXPECT_EQ(label->horizontalAlignmentMode(), TSLabelHorizontalAlignmentModeCenter);
  EXPECT_EQ(label->verticalAlignmentMode(), TSLabelVerticalAlignmentModeCenter);
  EXPECT_EQ(label->name(), "extraScoreLabel");
  ASSERT_TRUE(board_->cachedActions().rowBlast);
  EXPECT_NEAR(board_->cachedActions().rowBlast->duration(), 0.4, 1e-9);

  board_->removeBoundaries();
  EXPECT_FALSE(board_->physicsBody());
}

TEST_F(PhoneBoard, RowsFollowTheSceneHeight) {
  game_->size_ = {320, 480};
  // Only whole slots count: 480 / 53 is 9.06, giving 9 rows, while 568 / 53 is 10.7 and gives 10.
  // With an expired game the row count is 0.
  EXPECT_EQ(TSGameBoard::boardWithGame(context_, game_)->rowsNumber(), 9u);
  EXPECT_EQ(TSGameBoard::boardWithGame(context_, std::weak_ptr<TSBoardGame>())->rowsNumber(), 0u);
}

TEST_F(TabletBoard, NineRowsOfSevenColumns) {
  EXPECT_EQ(board_->rowsNumber(), 9u);
  put(6, 8, 0);
  // With an edge of 110 and the first centre at 54, x is 6 * 110 + 54 = 714 and y is 8 * 110 + 54
  // = 934.
  EXPECT_EQ(board_->getOrbAt({6, 8})->position(), (TSPoint{714, 934}));
  EXPECT_FALSE(board_->getOrbAt({7, 8}));
  EXPECT_EQ(board_->extraScoreLabel()->fontSize(), 72.0f);
}

TEST_F(PhoneBoard, QueriesKeepListOrderAndTakeTheFirstMatch) {
  auto a = put(4, 2, TSOrbColorRed);
  auto b = put(1, 2, TSOrbColorGreen);
  auto c = put(1, 0, TSOrbColorGreen, TSOrbTypePlusBomb);
  auto d = put(1, 5, TSOrbColorRed, TSOrbTypeCounter);
  EXPECT_EQ(board_->getRowNum(2), (std::vector<TSOrbRef>{a, b}));
  EXPECT_EQ(board_->getColumnNum(1), (std::vector<TSOrbRef>{b, c, d}));
  // The second argument is the lowest row to include: c at row 0 drops out, b at row 2 stays.
  EXPECT_EQ(board_->getColumnNum(1, 2), (std::vector<TSOrbRef>{b, d}));
  EXPECT_EQ(board_->orbInRow(board_->getRowNum(2), 1), b);
  EXPECT_FALSE(board_->orbInRow(board_->getRowNum(2), 0));
  EXPECT_EQ(board_->maxRowInColumnNum(1), 5u);
  EXPECT_EQ(board_->maxRowInColumnNum(0), 0u);
  EXPECT_EQ(board_->orbsNumOfColor(TSOrbColorGreen), 2u);
  EXPECT_EQ(board_->orbsNumOfType(TSOrbTypeCounter), 1u);
  EXPECT_EQ(board_->bombsNum(), 1u);
  EXPECT_TRUE(board_->getRowNum(9).empty());

  // Two orbs claiming one slot: the first in the list answers.
  auto e = TSOrbNode::orbWithType(context_, 0, TSOrbColorPink, -1, {4, 2});
  board_->setOrb(e, {3, 3});
  // The slot is overwritten after listing, because setOrb straight onto the taken slot (4, 2)
  // would leave e out of the list.
  e->setSlotPosition({4, 2});
  EXPECT_EQ(board_->getOrbAt({4, 2}), a);
  // No lookup wraps around or reaches past the columns.
  EXPECT_FALSE(board_->getOrbAt({0xFFFFFFFFu, 0}));
  EXPECT_FALSE(board_->getOrbAt({6, 0}));
}

TEST_F(PhoneBoard, MaxCurrentRowLooksFromTheTopRowDownToRowOne) {
  EXPECT_EQ(board_->maxCurrentRow(), 0u);
  put(0, 0, 0);
  // Zero is the answer for an empty board and also for one filled in row 0 only, so it does not
  // prove that there are no orbs.
  EXPECT_EQ(board_->maxCurrentRow(), 0u);
  auto high = put(2, 11, 0);
  EXPECT_EQ(board_->maxCurrentRow(), 0u);  // above rowsNumber is ignored
  put(3, 10, 0);
  // The scan starts at rowsNumber itself, 10, so row 10 counts although the visible rows are
  // numbered 0 to 9.
  EXPECT_EQ(board_->maxCurrentRow(), 10u);
  put(1, 4, 0);
  EXPECT_EQ(board_->maxCurrentRow(), 10u);
  board_->removeOrbAt({3, 10});
  EXPECT_EQ(board_->maxCurrentRow(), 4u);
  EXPECT_EQ(board_->maxRowInColumnNum(2), 11u);
}

TEST_F(PhoneBoard, PositionQueriesReadWhereOrbsAre) {
  EXPECT_TRUE(board_->allOrbsUnderHeight(0));
  EXPECT_FALSE(board_->areOrbsOnBoard());
  EXPECT_EQ(board_->highestRowReachedByOrbs(), 0u);
  EXPECT_EQ(board_->boardFill(), 0.0f);

  auto orb = put(0, 0, 0);  // centre y 27.5, top edge 54
  EXPECT_TRUE(board_->areOrbsOnBoard());
  EXPECT_TRUE(board_->allOrbsUnderHeight(54.1f));
  // The comparison is strict: centre 27.5 plus half an edge, 26.5, is 54, which is not under 54.
  EXPECT_FALSE(board_->allOrbsUnderHeight(54));
  orb->setPosition({27.5f, 590});  // falling: row 11 by position, slot still row 0
  EXPECT_EQ(board_->highestRowReachedByOrbs(), 11u);
  EXPECT_FALSE(board_->allOrbsUnderSpawnArea());
  orb->setPosition({27.5f, 560});
  EXPECT_TRUE(board_->allOrbsUnderSpawnArea());  // row 10 is not above rowsNumber
  orb->setPosition({27.5f, -3});
  EXPECT_FALSE(board_->areOrbsOnBoard());

  // Adds 29 orbs in rows 1 to 5. With the first orb, whose slot is still (0, 0) although its
  // position is below the floor, 30 of 60 slots are filled.
  for (uint32_t i = 1; i < 30; ++i) put(i % 6, 1 + i / 6, 0);
  EXPECT_EQ(board_->boardFill(), 0.5f);
}

TEST_F(PhoneBoard, CalmNeedsEveryOrbStillAndNoneBeingRemoved) {
  EXPECT_TRUE(board_->orbsCalm());
  auto orb = put(0, 0, 0);
  EXPECT_TRUE(board_->orbsCalm());
  orb->setIsBeingRemoved(true);
  EXPECT_FALSE(board_->orbsCalm());
  orb->setIsBeingRemoved(false);
  orb->spawn();
  orb->physicsBody()->setResting(false);
  orb->physicsBody()->setVelocity({0, -30});
  EXPECT_FALSE(board_->orbsCalm());
  EXPECT_EQ(board_->recentlySpawnedOrbs(), (std::vector<TSOrbRef>{orb}));
}

TEST_F(PhoneBoard, SpawnStacksOnTheColumnAndStartsTheOrb) {
  for (uint32_t y = 0; y < 4; ++y) put(2, y, 0);
  auto orb = TSOrbNode::orbWithType(context_, 0, TSOrbColorRed, -1);
  board_->spawnOrb(orb, {2, 0});
  // The requested row 0 is taken, as are rows 1 to 3, so the orb lands in row 4, centred at 2 * 53
  // + 27.5 = 133.5 and 4 * 53 + 27.5 = 239.5.
  EXPECT_EQ(orb->slotPosition(), (SlotPosition{2, 4}));
  EXPECT_EQ(orb->position(), (TSPoint{133.5f, 239.5f}));
  EXPECT_EQ(orb->lastPosition(), orb->position());
  EXPECT_TRUE(orb->justSpawned());
  EXPECT_TRUE(orb->physicsBody()->isDynamic());
  EXPECT_EQ(orb->parent().get(), board_.get());
  EXPECT_EQ(orb->zPosition(), 0.9f);
  EXPECT_EQ(board_->orbs().back(), orb);

  // Slots are read again from positions first: a moved orb frees its old slot.
  board_->getOrbAt({2, 3})->setPosition(positionOfSlot(device(), {5, 0}));
  auto next = TSOrbNode::orbWithType(context_, 0, TSOrbColorRed, -1);
  board_->spawnOrb(next, {2, 3});
  // Row 4 is still occupied, so the new orb fills the gap at row 3 instead of going above the
  // column's highest orb.
  EXPECT_EQ(next->slotPosition(), (SlotPosition{2, 3}));
}

TEST_F(PhoneBoard, SetOrbOntoATakenSlotOnlyMovesTheOrbsSlot) {
  auto first = put(1, 1, 0);
  auto second = TSOrbNode::orbWithType(context_, 0, TSOrbColorRed, -1, {3, 3});
  board_->setOrb(second, {1, 1});
  EXPECT_EQ(second->slotPosition(), (SlotPosition{1, 1}));
  EXPECT_EQ(board_->orbs().size(), 1u);
  // The orb's slot now reads (1, 1), but the board neither lists nor parents it, so a lookup there
  // still finds first.
  EXPECT_FALSE(second->parent());
  // An orb already listed is not added twice.
  board_->setOrb(first, {2, 2});
  EXPECT_EQ(board_->orbs().size(), 1u);
  EXPECT_EQ(board_->children().size(), 3u);  // the gradient, the banner and one orb
}

TEST_F(PhoneBoard, RemovalTellsTheStatisticsThePrimaryColour) {
  CountingSink sink;
  put(0, 0, TSOrbColorYellow, TSOrbTypeDualColor, TSOrbColorPink);
  auto kept = put(1, 0, TSOrbColorRed);
  board_->removeOrbAt({5, 5});  // empty slot: nothing
  board_->removeOrbAt({0, 0});  // no sink registered yet: removed all the same
  EXPECT_EQ(board_->orbs(), (std::vector<TSOrbRef>{kept}));
  game_->sink_ = &sink;
  board_->removeOrbAt({1, 0});
  // The sink lives on this test's stack while the game belongs to the fixture and lasts longer, so
  // the pointer is cleared before the sink goes.
  game_->sink_ = nullptr;
  EXPECT_EQ(sink.colors, (std::vector<int32_t>{TSOrbColorRed}));
  EXPECT_TRUE(board_->orbs().empty());
  EXPECT_FALSE(kept->parent());
}

TEST_F(PhoneBoard, PrintShowsColourLettersTopRowFirst) {
  put(0, 0, TSOrbColorGreen);
  put(5, 0, TSOrbColorRare);
  put(2, 9, TSOrbColorPink);
  std::string text = board_->print();
  EXPECT_EQ(text.substr(0, 7), "  I   \n");
  EXPECT_EQ(text.substr(text.size() - 7), "G    #\n");
  // Ten rows of six characters plus a line break make 10 * 7 = 70; an empty slot prints as a
  // space, which keeps the columns aligned.
  EXPECT_EQ(text.size(), 70u);
}
