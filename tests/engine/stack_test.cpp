// Stacks of the game's bodies in both device classes: they settle at their sizes without
// jitter, fall asleep, and fall again when what holds them goes away.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/physics.h"
#include "frame_driver.h"

namespace {

// Rains orbs into columns on a walled board and checks where they come to rest, once for each
// entry of kDevices. The fixture builds the board from the device's sizes, and fillColumns returns
// the orbs grouped by column so that tests can compare each with the slot it should occupy. Tests
// run frames until the bodies rest, sort a column by height where the row index matters, and then
// disturb or measure it. Row and column centres come from rowY and columnX.
struct Device {
  const char* name;
  TSSize sceneSize;
  int columns;
  float slot;      // one slot edge: the orb's height
  float orbWidth;  // the orb image's width; the body is 0.75 of it
  float gravityY;  // m/s²
  float mass;
};

// Bodies are narrower than their slots, 39.75 of 53 points on the phone and 79.5 of 110 on the
// tablet, so neighbouring columns do not touch and each stack settles by itself.
const Device kDevices[] = {
    {"phone", {320, 480}, 6, 53, 53, -9.8f, 2},
    {"tablet", {768, 1024}, 7, 110, 106, -20.4f, 4},
};

using Column = std::vector<std::shared_ptr<TSNode>>;

class StackTest : public ::testing::TestWithParam<Device> {
 protected:
  // GoogleTest sets the parameter before it constructs the fixture, so GetParam() can already size
  // the scene here.
  StackTest() : driver(TSScene::sceneWithSize(GetParam().sceneSize)) {
    const Device& d = GetParam();
    driver.scene().physicsWorld().setGravity({0, d.gravityY});
    board = TSNode::create();
    board->setPhysicsBody(TSPhysicsBody::bodyWithEdgeLoopFromRect(
        {{0, 0}, {d.sceneSize.width, 4 * d.sceneSize.height}}));
    board->physicsBody()->setCategoryBitMask(1);
    driver.scene().addChild(board);
    driver.run();
  }

  // Slots are counted from 0 and the half gives the centre: on the phone column 2 is at 53 x 2.5 =
  // 132.5.
  float columnX(int column) const { return GetParam().slot * (column + 0.5f); }
  float rowY(int row) const { return GetParam().slot * (row + 0.5f); }

  std::shared_ptr<TSNode> dropOrb(TSPoint at, float restitution) {
    const Device& d = GetParam();
    auto orb = TSNode::create();
    orb->setPosition(at);
    auto body = TSPhysicsBody::bodyWithRectangleOfSize({0.75f * d.orbWidth, d.slot});
    body->setCategoryBitMask(2);
    body->setCollisionBitMask(3);
    body->setContactTestBitMask(3);
    body->setMass(d.mass);
    body->setFriction(0);
    body->setRestitution(restitution);
    body->setLinearDamping(0);
    body->setAngularDamping(0);
    body->setAllowsRotation(false);
    orb->setPhysicsBody(body);
    board->addChild(orb);
    return orb;
  }

  // Every column filled `rows` high, dropped from above the scene in a staggered rain.
  std::vector<Column> fillColumns(int rows) {
    const Device& d = GetParam();
    const float restitutions[] = {0.08f, 0.25f, 0.12f, 0.2f, 0.16f, 0.1f, 0.23f};
    std::vector<Column> columns(d.columns);
    for (int row = 0; row < rows; ++row) {
      for (int column = 0; column < d.columns; ++column) {
        // Rows start 1.2 slots apart, so bodies of one column do not overlap, and each column
        // starts an eighth of a slot above the one to its left. On the phone row 1 of column 2
        // starts at 480 + 63.6 + 13.25 = 556.85.
        float y = d.sceneSize.height + row * d.slot * 1.2f + column * d.slot / 8;
        // The index walks through the seven factors along rows and columns, so orbs next to each
        // other bounce differently.
        columns[column].push_back(dropOrb({columnX(column), y}, restitutions[(row + column) % 7]));
      }
    }
    return columns;
  }

  static void sortByHeight(Column& column) {
    std::sort(column.begin(), column.end(),
              [](const auto& a, const auto& b) { return a->position().y < b->position().y; });
  }

  // One body still awake is enough for false; with no orbs at all the answer is true.
  bool allResting(const std::vector<Column>& columns) const {
    for (const auto& column : columns) {
      for (const auto& orb : column) {
        if (!orb->physicsBody()->isResting()) return false;
      }
    }
    return true;
  }

  FrameDriver driver;
  std::shared_ptr<TSNode> board;
};

TEST_P(StackTest, TwelveHighColumnsSettleAtTheirSizesAndFallAsleep) {
  const Device& d = GetParam();
  auto columns = fillColumns(12);
  int frames = 0;
  // The cap of 480 frames ends the loop if a stack never sleeps; the limit checked below is
  // tighter, at 240, and its message gives the frames taken.
  while (!allResting(columns) && frames < 60 * 8) {
    driver.run();
    ++frames;
  }
  EXPECT_LT(frames, 60 * 4) << "asleep after " << frames << " frames";
  for (int c = 0; c < d.columns; ++c) {
    SCOPED_TRACE(c);
    Column& column = columns[c];
    sortByHeight(column);
    // One slot above the other: neither sunk into each other nor floating, none tunnelled.
    EXPECT_NEAR(column.front()->position().y, rowY(0), 0.01f * d.slot);
    // Small overlaps add up over the 11 contacts below the top orb, so it gets 0.06 of a slot,
    // about 3.2 points on the phone, against 0.01 for the bottom one.
    EXPECT_NEAR(column.back()->position().y, rowY(11), 0.06f * d.slot);
    for (size_t row = 0; row < column.size(); ++row) {
      SCOPED_TRACE(row);
      EXPECT_FLOAT_EQ(column[row]->position().x, columnX(c));
      if (row > 0) {
        EXPECT_NEAR(column[row]->position().y - column[row - 1]->position().y, d.slot,
                    0.015f * d.slot);
      }
    }
  }
  // No jitter: asleep, nothing moves any more.
  std::vector<TSPoint> settled;
  for (auto& column : columns) {
    for (auto& orb : column) settled.push_back(orb->position());
  }
  driver.runFor(1);
  size_t i = 0;
  for (auto& column : columns) {
    // Both loops visit the orbs in the same order, so i pairs each with its own saved position.
    // The match is exact because a sleeping body must not drift at all.
    for (auto& orb : column) EXPECT_EQ(orb->position(), settled[i++]);
  }
}

TEST_P(StackTest, ASleepingColumnFallsIntoTheGapLeftByARemovedBody) {
  auto columns = fillColumns(6);
  driver.runFor(4);
  ASSERT_TRUE(allResting(columns));
  Column& column = columns[2];
  sortByHeight(column);
  // Takes out the second orb from the bottom. The four above it are asleep and have to wake and
  // drop one slot.
  column[1]->removeFromParent();
  // Closes the gap in the list too, so that each index is again the row where that orb should
  // land.
  column.erase(column.begin() + 1);
  driver.runFor(3);
  for (size_t row = 0; row < column.size(); ++row) {
    EXPECT_NEAR(column[row]->position().y, rowY(static_cast<int>(row)), 0.03f * GetParam().slot);
  }
  EXPECT_TRUE(allResting(columns));
}

TEST_P(StackTest, ABodyMovedOverAShorterColumnFallsOntoIt) {
  auto columns = fillColumns(3);
  auto extra = dropOrb({columnX(0), GetParam().sceneSize.height}, 0.1f);
  driver.runFor(4);
  ASSERT_TRUE(extra->physicsBody()->isResting());
  // Like a dragged row: the fourth orb of column 0 is moved over column 1, which has only three.
  columns[1].back()->removeFromParent();
  driver.runFor(3);
  // Column 1 is down to two orbs, so rowY(3) leaves a gap of one slot: on the phone the orb must
  // fall from 185.5 to 132.5. It was at rest before, so the move itself has to wake it.
  extra->setPosition({columnX(1), rowY(3)});
  driver.runFor(3);
  EXPECT_NEAR(extra->position().y, rowY(2), 0.03f * GetParam().slot);
}

// The device name becomes the suffix of each test's name, so it may hold only letters, digits and
// underscores and must differ between entries.
INSTANTIATE_TEST_SUITE_P(Devices, StackTest, ::testing::ValuesIn(kDevices),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
