// The multi-line label: line breaks, word wrap and the height of the block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/multiline_label_node.h"

namespace {

using Lines = std::vector<std::string>;

// Three lines of 21 points at 1.2 spacing make 75.6, so the empty line after the last break counts
// towards the height.
TEST(MultilineLabelTest, BreaksAtEachLineBreakAndKeepsATrailingEmptyLine) {
  auto label = TSMultilineLabelNode::labelNodeWithFontNamed("Sans");
  label->setFontSize(21);
  label->setLineSpacing(1.2f);
  label->setText("Tap top of the screen\nto show game menu.\n");
  EXPECT_EQ(label->lines(), (Lines{"Tap top of the screen", "to show game menu.", ""}));
  EXPECT_FLOAT_EQ(label->totalHeight(), 3 * 21 * 1.2f);
  // Empty text still gives one empty line, not an empty list.
  label->setText("");
  EXPECT_EQ(label->lines(), Lines{""});
}

// At 5 points a character, 50 points hold ten. "one two three" has 13 and breaks before the last
// word; "three four" has exactly ten and still fits; "extraordinarily" has 15 and stays whole on a
// line of its own.
TEST(MultilineLabelTest, WrapsWordsAtTheParagraphWidth) {
  auto label = TSMultilineLabelNode::labelNodeWithFontNamed("Sans");
  label->setFontSize(10);  // the headless estimate: 5 points a character
  label->setParagraphWidth(50);
  label->setText("one two three four\nextraordinarily long");
  EXPECT_EQ(label->lines(), (Lines{"one two", "three four", "extraordinarily", "long"}));
}

TEST(MultilineLabelTest, UsesItsOwnMeasurer) {
  class Wide : public TSTextMeasurer {
   public:
    // At 100 points a character, "a b" takes 300 of the 400 points and "a b c" would take 500.
    float widthOfText(const std::string& text, const std::string&, float) const override {
      return 100.f * static_cast<float>(text.size());
    }
  };
  auto label = TSMultilineLabelNode::labelNodeWithFontNamed("Sans");
  label->setMeasurer(std::make_shared<Wide>());
  label->setParagraphWidth(400);
  label->setText("a b c");
  EXPECT_EQ(label->lines(), (Lines{"a b", "c"}));
  // A copy breaks its lines the same way.
  EXPECT_EQ(std::static_pointer_cast<TSMultilineLabelNode>(label->copy())->lines(),
            (Lines{"a b", "c"}));
  // The text is not set again, so the lines have to follow a measurer that is changed after it.
  label->setMeasurer(TSTextMeasurer::estimate());
  EXPECT_EQ(label->lines(), Lines{"a b c"});
}

TEST(MultilineLabelTest, VerticalAlignmentPlacesTheBlock) {
  auto label = TSMultilineLabelNode::labelNodeWithFontNamed("Sans");
  label->setFontSize(20);
  label->setLineSpacing(1.5f);
  label->setText("a\nb");
  label->setVerticalAlignmentMode(TSLabelVerticalAlignmentModeBottom);
  auto bottom = label->lineBaselines();
  label->setVerticalAlignmentMode(TSLabelVerticalAlignmentModeTop);
  auto top = label->lineBaselines();
  ASSERT_EQ(bottom.size(), 2u);
  EXPECT_FLOAT_EQ(bottom[0] - bottom[1], 30);
  // Baselines are 20 times 1.5, or 30 points, apart. Going from top to bottom alignment lifts the
  // block by its whole height, 60 points for two lines.
  EXPECT_FLOAT_EQ(bottom[0] - top[0], label->totalHeight());
  EXPECT_LT(top[0], 0);     // the first line hangs below a top position
  EXPECT_GT(bottom[1], 0);  // the last line sits above a bottom position
}

}  // namespace
