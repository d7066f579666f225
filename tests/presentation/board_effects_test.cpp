// The board's effects run as the scene runs them, frame by frame.
#include <cfloat>

#include "engine/label_node.h"
#include "engine/sprite_node.h"
#include "presentation/colors.h"
#include "presentation/seeing_aids.h"
#include "presentation_fixture.h"

namespace {

// What an effect adds is found by searching the board's children by type. Both helpers search
// again on each call, so a list taken earlier may still hold nodes that have since left the board.
class BoardEffectsTest : public PresentationTest {
 protected:
  void SetUp() override {
    PresentationTest::SetUp();
    board_ = makeBoard();
  }

  /// The board's children that are plain sprites and not orbs or the fixed effect nodes.
  std::vector<std::shared_ptr<TSSpriteNode>> blastSprites() const {
    std::vector<std::shared_ptr<TSSpriteNode>> sprites;
    for (const auto& child : board_->children()) {
      auto sprite = std::dynamic_pointer_cast<TSSpriteNode>(child);
      // Orbs are told apart by their own class and the two lasting nodes by identity. The order of
      // the board's children is kept, so tests can refer to blast sprites by index. A row
      // highlight bar would be counted too.
      if (!sprite || std::dynamic_pointer_cast<TSOrbNode>(child)) continue;
      if (sprite == board_->topGradientNode() || sprite == board_->extraScoreBkg()) continue;
      sprites.push_back(sprite);
    }
    return sprites;
  }

  // The banner's label is not found here, as it is no direct child of the board: once the pop-ups
  // are gone, this list is empty.
  std::vector<std::shared_ptr<TSLabelNode>> scoreLabels() const {
    std::vector<std::shared_ptr<TSLabelNode>> labels;
    for (const auto& child : board_->children()) {
      if (auto label = std::dynamic_pointer_cast<TSLabelNode>(child)) labels.push_back(label);
    }
    return labels;
  }

  std::shared_ptr<TSGameBoard> board_;
};

TEST_F(BoardEffectsTest, WarningRequestedDuringABlinkIsDropped) {
  const auto& glow = board_->topGradientNode();
  board_->runWarnEffect();
  advance(1.0);
  EXPECT_FALSE(glow->isHidden());
  EXPECT_NEAR(glow->alpha(), 0.35f, 0.01f);
  EXPECT_EQ(glow->color(), colorWithR(255, 0, 0));

  board_->runWarnEffect();  // mid-blink: neither restarted nor queued
  // The blink takes about two seconds, with its peak at 1.0 s. At 2.05 s a restarted blink would
  // be near its peak and still visible, and a queued one would still count as an action.
  advance(1.05);
  EXPECT_TRUE(glow->isHidden());
  EXPECT_FALSE(glow->hasActions());
  EXPECT_FLOAT_EQ(glow->alpha(), 0);
}

TEST_F(BoardEffectsTest, BlinkUsesTheGivenColourPeakAndDuration) {
  const auto& glow = board_->topGradientNode();
  const TSColor blue = colorWithR(0, 0, 255);
  // The duration covers the rise and the fall together: for 1.0 s the peak comes at 0.5 s and the
  // glow is hidden by 1.05 s.
  board_->blinkTopGradientWithColor(blue, 0.8f, 1.0);
  advance(0.5);
  EXPECT_NEAR(glow->alpha(), 0.8f, 0.02f);
  EXPECT_EQ(glow->color(), blue);
  advance(0.55);
  EXPECT_TRUE(glow->isHidden());
}

TEST_F(BoardEffectsTest, SecondBannerCutsTheFirstShortAndRunsItsFullTime) {
  const auto& banner = board_->extraScoreBkg();
  board_->showExtraScore(120);
  EXPECT_EQ(board_->extraScoreLabel()->text(), "+120");
  advance(0.3);
  board_->showExtraScore(45);
  EXPECT_EQ(board_->extraScoreLabel()->text(), "+45");
  // The first banner would have gone at 1.9 s; the second stays until 0.3 + 1.9 s.
  advance(1.85);
  EXPECT_FALSE(banner->isHidden());
  EXPECT_GT(banner->alpha(), 0);
  advance(0.1);
  EXPECT_TRUE(banner->isHidden());
}

TEST_F(BoardEffectsTest, NewBannerDuringTheFadeStartsOpaque) {
  const auto& banner = board_->extraScoreBkg();
  board_->showExtraText(std::string("Combo x3"));
  advance(1.2);
  // The fade has to be under way here, or the full opacity below would prove nothing. The new text
  // resets alpha at once, before a frame has run.
  ASSERT_LT(banner->alpha(), 0.9f);
  board_->showExtraText(std::string("Combo x4"));
  EXPECT_FLOAT_EQ(banner->alpha(), 1);
  advance(0.45);
  EXPECT_FLOAT_EQ(banner->alpha(), 1);  // still in its 0.5 s wait
  EXPECT_EQ(board_->extraScoreLabel()->text(), "Combo x4");
}

TEST_F(BoardEffectsTest, AbsentBannerTextChangesNothing) {
  board_->showExtraText(std::nullopt);
  EXPECT_TRUE(board_->extraScoreBkg()->isHidden());
  EXPECT_FALSE(board_->extraScoreBkg()->hasActions());
}

TEST_F(BoardEffectsTest, ScorePopUpsSitOnTheirOrbAndFadeAway) {
  auto plain = putOrb(*board_, {1, 2});
  auto rect = putOrb(*board_, {5, 3}, TSOrbTypeRectBomb);
  board_->showScore(10, *plain);
  board_->showScore(30, *rect);

  // Row centres lie at 27.5 + 53 × row on the phone, so the row above the bomb's row 3 is centred
  // at 27.5 + 4 × 53 = 239.5, and 160 is half the board's width of 320.
  auto labels = scoreLabels();
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0]->position(), plain->position());
  EXPECT_EQ(labels[0]->text(), "10");
  // A rect bomb's points are centred across the board, at the height of the row above it.
  EXPECT_EQ(labels[1]->position(), TSPointMake(160, 239.5f));
  EXPECT_EQ(labels[1]->text(), "30");
  for (const auto& label : labels) {
    EXPECT_EQ(label->fontName(), "HelveticaNeue-UltraLight");
    EXPECT_FLOAT_EQ(label->fontSize(), 20);
    EXPECT_EQ(label->fontColor(), colorWithR(48, 48, 48));
    EXPECT_EQ(label->zPosition(), FLT_MAX);
  }
  advance(0.65);
  EXPECT_EQ(scoreLabels().size(), 2u);
  advance(0.1);
  EXPECT_TRUE(scoreLabels().empty());
}

TEST_F(BoardEffectsTest, RowBarFollowsTheOrbsAndGoesWhenHidden) {
  auto a = putOrb(*board_, {0, 3});
  auto b = putOrb(*board_, {4, 3});
  // The bar takes the mean height of the row's orbs, (190 + 200) / 2 = 195, and not the slot
  // centre 27.5 + 3 × 53 = 186.5. Orbs away from their slots are needed to tell the two apart.
  a->setPosition({a->position().x, 190});  // still falling into its slot
  b->setPosition({b->position().x, 200});

  board_->showHighlightAtRowNum(3);
  auto bar =
      std::dynamic_pointer_cast<TSSpriteNode>(board_->childNodeWithName("HighlightSprite-03"));
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->position(), TSPointMake(0, 195));
  EXPECT_EQ(bar->size(), TSSizeMake(320, 53));
  EXPECT_EQ(bar->anchorPoint(), TSPointMake(0, 0.5f));
  EXPECT_FLOAT_EQ(bar->zPosition(), 0.4f);
  EXPECT_EQ(bar->color(), colorWithR(123, 123, 123, 40));
  EXPECT_FALSE(bar->isHidden());
  advance(0.2);
  EXPECT_FLOAT_EQ(bar->alpha(), 1);

  board_->hideHighlightAtRowNum(3);
  // Hiding is not immediate: the node is still there after 0.15 s and has left the board by 0.18
  // s.
  advance(0.15);
  EXPECT_TRUE(board_->childNodeWithName("HighlightSprite-03"));
  advance(0.03);
  EXPECT_FALSE(board_->childNodeWithName("HighlightSprite-03"));
  board_->hideHighlightAtRowNum(3);  // no bar left: nothing happens
}

TEST_F(BoardEffectsTest, FlashTouchesOnlyTheHeldRow) {
  auto held = putOrb(*board_, {2, 1});
  auto other = putOrb(*board_, {2, 2});
  board_->highlightOrbsAtRow(1);
  advance(0.175);
  EXPECT_NEAR(held->highlightSprite()->alpha(), 0.35f, 0.01f);
  EXPECT_FLOAT_EQ(other->highlightSprite()->alpha(), 0);
}

TEST_F(BoardEffectsTest, CalmRowFlashesAreFaintAndAtMostThreeASecond) {
  TSSetCalmFlashesEnabled(*store_, true);
  auto held = putOrb(*board_, {2, 1});
  // A finger sweeping across columns asks for a flash every frame for two seconds.
  int flashes = 0;
  float peak = 0;
  float last = 0;
  bool rising = false;
  for (int frame = 0; frame < 120; ++frame) {
    board_->highlightOrbsAtRow(1);
    advance(1.0 / 60);
    const float alpha = held->highlightSprite()->alpha();
    // A flash is counted on the first frame of a rise: alphas of 0, 0.1, 0.15, 0.1, 0.12 count as
    // two, as the drop clears rising. The 120 frames last two seconds, which at three flashes a
    // second allows six; the lower bound makes sure that calm flashes still happen.
    if (alpha > last && !rising) ++flashes;
    rising = alpha > last;
    last = alpha;
    peak = std::max(peak, alpha);
  }
  EXPECT_LE(flashes, 6);
  EXPECT_GE(flashes, 2);
  EXPECT_LE(peak, 0.16f);
}

struct BombCase {
  int32_t type;
  std::vector<TSSize> sizes;  // of the blast sprites, in order
  bool sound;
};

class BombBlastTest : public BoardEffectsTest, public ::testing::WithParamInterface<BombCase> {};

TEST_P(BombBlastTest, AddsItsSpritesAndPlaysTheSound) {
  putOrb(*board_, {2, 5}, TSOrbTypeNormal, TSOrbColorRed);
  const BombCase& c = GetParam();
  board_->runBomb(c.type, {}, {2, 5});
  auto sprites = blastSprites();
  ASSERT_EQ(sprites.size(), c.sizes.size());
  for (size_t i = 0; i < sprites.size(); ++i) EXPECT_EQ(sprites[i]->size(), c.sizes[i]) << i;
  EXPECT_EQ(audio_->played,
            c.sound ? std::vector<std::string>{"SFX/Bomb.caf"} : std::vector<std::string>{});
  advance(0.42);
  EXPECT_TRUE(blastSprites().empty());
}

// The phone board is 320 by 568 points. Bars span its full width or height, the rect blast is
// three rows of 53 high, which is 159, and the colour blast covers the board.
INSTANTIATE_TEST_SUITE_P(Kinds, BombBlastTest,
                         ::testing::Values(BombCase{TSBombTypePlus, {{320, 37}, {37, 568}}, true},
                                           BombCase{TSBombTypeVertical, {{37, 568}}, true},
                                           BombCase{TSBombTypeHorizontal, {{320, 37}}, true},
                                           BombCase{TSBombTypeRect, {{320, 159}}, true},
                                           BombCase{TSBombTypeRemoveColor, {{320, 568}}, true},
                                           BombCase{3, {}, true},  // not a bomb kind: sound only
                                           BombCase{TSBombTypeNone, {}, false}));

TEST_F(BoardEffectsTest, PlusBombBarsCrossAtItsSlot) {
  board_->runBomb(TSBombTypePlus, {}, {2, 5});
  auto sprites = blastSprites();
  ASSERT_EQ(sprites.size(), 2u);
  const auto& row = sprites[0];
  const auto& column = sprites[1];
  // Slot {2, 5} is centred at x = 27.5 + 2 × 53 = 133.5 and y = 27.5 + 5 × 53 = 292.5. Each bar
  // starts at the board's edge and is anchored at the middle of its thickness, so the two centre
  // lines meet in the slot.
  EXPECT_EQ(row->anchorPoint(), TSPointMake(0, 0.5f));
  EXPECT_EQ(row->position(), TSPointMake(0, 292.5f));
  EXPECT_EQ(column->anchorPoint(), TSPointMake(0.5f, 0));
  EXPECT_EQ(column->position(), TSPointMake(133.5f, 0));
  EXPECT_EQ(row->color(), colorWithR(245, 25, 30));
  EXPECT_FLOAT_EQ(row->zPosition(), 0);
}

TEST_F(BoardEffectsTest, ColourBombWashesTheBoardInTheOrbsColour) {
  putOrb(*board_, {3, 0}, TSOrbTypeRemoveColorBomb, TSOrbColorPink);
  board_->runBomb(TSBombTypeRemoveColor, {}, {3, 0});
  auto sprites = blastSprites();
  ASSERT_EQ(sprites.size(), 1u);
  EXPECT_EQ(sprites[0]->color(), *TSOrbColorRGB(TSOrbColorPink));
  EXPECT_EQ(sprites[0]->anchorPoint(), TSPointMake(0, 0));
  EXPECT_FLOAT_EQ(sprites[0]->zPosition(), 0.4f);
  EXPECT_FLOAT_EQ(sprites[0]->alpha(), 1);

  // Calm flashes: the same wash, faint from the start and gone in the same time.
  TSSetCalmFlashesEnabled(*store_, true);
  // The first wash must be gone before the second bomb runs, or two sprites would be found.
  advance(0.5);
  board_->runBomb(TSBombTypeRemoveColor, {}, {3, 0});
  sprites = blastSprites();
  ASSERT_EQ(sprites.size(), 1u);
  EXPECT_LE(sprites[0]->alpha(), 0.3f);
  advance(0.41);
  EXPECT_TRUE(blastSprites().empty());
}

TEST_F(BoardEffectsTest, TabletBlastsAreScaled) {
  useDevice(TSDeviceClassTablet, kTablet);
  board_ = makeBoard();
  board_->runBomb(TSBombTypePlus, {}, {0, 0});
  board_->runBomb(TSBombTypeRect, {}, {0, 0});
  auto sprites = blastSprites();
  ASSERT_EQ(sprites.size(), 3u);
  EXPECT_EQ(sprites[0]->size(), TSSizeMake(768, 77));
  EXPECT_EQ(sprites[1]->size(), TSSizeMake(77, 1024));
  EXPECT_EQ(sprites[2]->size(), TSSizeMake(768, 330));
}

class BoardPauseTest : public BoardEffectsTest {
 protected:
  /// Seconds until each orb's alpha first leaves `from`, sampled every frame.
  std::vector<double> fadeStarts(const std::vector<TSOrbRef>& orbs, float from) {
    // A start of -1 means no change seen yet; it stays if the alpha does not move, and then fails
    // the checks on the times. Samples are taken before each frame, so a change made by the first
    // frame is read at t = kFrame. The loop runs the full two seconds, so the fades have ended
    // when it returns.
    std::vector<double> starts(orbs.size(), -1);
    for (double t = 0; t < 2; t += kFrame) {
      for (size_t i = 0; i < orbs.size(); ++i) {
        if (starts[i] < 0 && orbs[i]->alpha() != from) starts[i] = t;
      }
      advance(kFrame);
    }
    return starts;
  }
};

TEST_F(BoardPauseTest, PauseFadesFromTheBottomAndResumeFromTheTop) {
  // The start times below depend on ten rows. Pausing delays each row by 0.055 s from the bottom,
  // so row 4 starts at 0.22 s. Resuming delays row r by (10 - r) × 0.08 s: 0.48 s for row 4 and
  // 0.8 s for row 0. Row 12 would come out negative; it starts with the bottom row at 0.8 s.
  ASSERT_EQ(board_->rowsNumber(), 10u);
  auto row4 = putOrb(*board_, {1, 4});
  auto row0 = putOrb(*board_, {2, 0});
  auto above = putOrb(*board_, {3, 12});  // an arriving figure above the top row

  board_->pauseBoard();
  auto starts = fadeStarts({row0, row4}, 1);
  EXPECT_NEAR(starts[0], 0, 2 * kFrame);
  EXPECT_NEAR(starts[1], 0.22, 2 * kFrame);
  for (const auto& orb : {row0, row4, above}) EXPECT_FLOAT_EQ(orb->alpha(), 0);

  board_->resumeBoard();
  starts = fadeStarts({row4, row0, above}, 0);
  EXPECT_NEAR(starts[0], 0.48, 2 * kFrame);
  EXPECT_NEAR(starts[1], 0.8, 2 * kFrame);
  EXPECT_NEAR(starts[2], 0.8, 2 * kFrame);
  for (const auto& orb : {row0, row4, above}) EXPECT_FLOAT_EQ(orb->alpha(), 1);
}

// Pause and resume in the same moment, as a recording of quick focus changes plays them: the
// last one decides, however many came before, and nothing is left running afterwards.
TEST_F(BoardPauseTest, QuickPauseAndResumeCyclesEndVisibleWithNothingLeftRunning) {
  auto bottom = putOrb(*board_, {0, 0});
  auto middle = putOrb(*board_, {1, 4});
  auto top = putOrb(*board_, {2, 9});  // its fade-out starts after its fade-in would end
  for (int cycles : {1, 1000}) {
    for (int i = 0; i < cycles; ++i) {
      // No frame runs between the calls, so each resume meets a pause whose fades have not begun.
      // In row 9 the fade-out would start at 9 × 0.055 = 0.495 s and the fade-in at 0.08 s, so a
      // pause left running would hide the orb after it had come back.
      board_->pauseBoard();
      board_->resumeBoard();
    }
    advance(1.2);
    for (const auto& [row, orb] : {std::pair{0, bottom}, std::pair{4, middle}, std::pair{9, top}}) {
      EXPECT_FLOAT_EQ(orb->alpha(), 1) << cycles << " cycles, row " << row;
      EXPECT_FALSE(orb->hasActions()) << cycles << " cycles, row " << row;
    }
  }
}

TEST_F(BoardPauseTest, ResumingANearlyFullBoardWarns) {
  // The limit lies between rows 7 and 8 of the board's ten. No frame runs after resuming, so the
  // started action is checked and not the glow's alpha.
  putOrb(*board_, {0, 7});
  board_->resumeBoard();
  EXPECT_FALSE(board_->topGradientNode()->hasActions());
  putOrb(*board_, {0, 8});
  board_->resumeBoard();
  EXPECT_TRUE(board_->topGradientNode()->hasActions());
}

}  // namespace
