// The saved game: the line's form, its check, reading numbers, and saving from the scene.
#include <gtest/gtest.h>

#include "model/board.h"
#include "model/levels.h"
#include "play/saved_game.h"
#include "scene_fixture.h"

// Turns game records into dotted text lines and back, then checks that a real scene starts from
// such a line and writes one. The string tests build a line, alter it and see whether
// TSParseSavedGameLine still accepts it. The scene tests put a line into the in-memory store
// before startScene, because the restore happens during that call. Saving runs the other way, with
// save() called on a live scene and the stored text read back.
TEST(SavedLine, FiveFieldsAndADigestOverTheKeys) {
  const TSSavedGameRecord record{360, 3, 9, 1, "(N:G:?:0:0);(N:R:?:1:0)"};
  const std::string fields = "360.3.9.1.(N:G:?:0:0);(N:R:?:1:0)";
  EXPECT_EQ(TSSavedGameFields(record), fields);
  const std::string line = TSSavedGameLine(record);
  EXPECT_EQ(line, fields + "." + TSSavedGameDigest(fields));
  EXPECT_EQ(TSSavedGameDigest(fields).size(), 40u);
  EXPECT_EQ(TSSavedGameKey1().size(), 9u);
  EXPECT_EQ(TSSavedGameKey2().size(), 8u);
  EXPECT_EQ(TSParseSavedGameLine(line), record);
}

TEST(SavedLine, TheDeviceClassIsASixthFieldUnderTheDigest) {
  TSSavedGameRecord record{360, 3, 9, 1, "(N:G:?:6:0)"};
  // Without this assignment the line would have five fields; once a class is set, its name is
  // written between the board and the digest, and the digest covers it too.
  record.deviceClass = TSDeviceClassTablet;
  const std::string six = "360.3.9.1.(N:G:?:6:0).tablet";
  EXPECT_EQ(TSSavedGameLine(record), six + "." + TSSavedGameDigest(six));
  EXPECT_EQ(TSParseSavedGameLine(TSSavedGameLine(record)), record);
  // The class cannot be swapped, nor the line passed off as one of the older form.
  EXPECT_FALSE(TSParseSavedGameLine("360.3.9.1.(N:G:?:6:0).phone." + TSSavedGameDigest(six)));
  EXPECT_FALSE(TSParseSavedGameLine("360.3.9.1.(N:G:?:6:0)." + TSSavedGameDigest(six)));
}

TEST(SavedLine, EditedOrShortLinesAreRefused) {
  const std::string line = TSSavedGameLine({360, 3, 9, 1, "(N:G:?:0:0)"});
  std::string edited = line;
  edited[0] = '4';  // 460 points
  EXPECT_FALSE(TSParseSavedGameLine(edited));
  // Cutting at the last dot leaves the five fields without a digest, which is refused like an
  // empty string.
  EXPECT_FALSE(TSParseSavedGameLine(line.substr(0, line.rfind('.'))));
  EXPECT_FALSE(TSParseSavedGameLine(""));
  // The fields here contain no lower-case letters, so upper-casing the line alters nothing but the
  // digest.
  std::string upper = line;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_FALSE(TSParseSavedGameLine(upper)) << "the digest is compared exactly";
}

TEST(SavedLine, NumbersAreReadAsSigned32Bit) {
  // Reading stops at the first character that cannot belong to the number, so 12abc gives 12, and
  // text that does not start with a number gives 0. Values out of range stop at its ends:
  // 2147483648 becomes 2147483647.
  const std::pair<const char*, int32_t> cases[] = {
      {"360", 360},
      {"", 0},
      {"abc", 0},
      {"12abc", 12},
      {"  +7", 7},
      {"-5", -5},
      {"2147483647", 2147483647},
      {"2147483648", 2147483647},
      {"99999999999999999999", 2147483647},
      {"-99999999999", -2147483647 - 1},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(TSIntValue(text), value) << text;
}

// A refused line gives turn 0 and an empty board, unlike a new game, which begins at turn 1 with
// orbs in place.
TEST_F(SceneTest, EditedLineRestartsFromAnEmptyFirstLevel) {
  storeBoard("(N:G:?:0:0);(N:R:?:1:0)", 360, 3, 9, 2);
  std::string line = *store->stringForKey("SavedGame");
  line[0] = '4';
  store->setObject("SavedGame", line);
  TSGameScene& game = startScene();
  EXPECT_EQ(game.score(), 0u);
  EXPECT_EQ(game.turn(), 0u);
  EXPECT_EQ(game.orbsDestroyed(), 0u);
  EXPECT_EQ(game.levelsManager()->levelNumber(), 1u);
  EXPECT_TRUE(game.board()->orbs().empty());
  EXPECT_EQ(store->stringForKey("SavedGame"), line) << "the stored line stays until replaced";
}

TEST_F(SceneTest, RestoredGameKeepsItsNumbersAndLevelRecord) {
  storeBoard("(N:G:?:0:0);(3:R:?:1:0)", 1500, 12, 17, 6);
  TSGameScene& game = startScene();
  EXPECT_EQ(game.score(), 1500u);
  EXPECT_EQ(game.turn(), 12u);
  EXPECT_EQ(game.orbsDestroyed(), 17u);
  EXPECT_EQ(game.levelsManager()->levelNumber(), 6u);
  // Level numbers start at 1 and the table at 0, so level 6 is entry 5.
  EXPECT_EQ(game.levelsManager()->currentLevel(), kLevelTable[5]);
  EXPECT_EQ(game.board()->save(), "(N:G:?:0:0);(3:R:?:1:0)");
}

TEST_F(SceneTest, SavingWritesTheSameLineTwiceAndRestoresAnEmptyBoard) {
  storeBoard("", 80, 4, 2, 1);
  TSGameScene& game = startScene();
  runUntilState(TSGameStateMatching, 1);
  game.save();
  const auto first = store->stringForKey("SavedGame");
  game.save();
  EXPECT_EQ(store->stringForKey("SavedGame"), first);
  ASSERT_TRUE(first);
  // The prefix is 16 characters long: 80.4.2.1. takes nine, the empty board adds one more dot, and
  // phone with its dot takes six. storeBoard wrote no class, so the word phone comes from save().
  EXPECT_EQ(first->substr(0, 16), "80.4.2.1..phone.") << "an empty fifth field, the device";
  EXPECT_EQ(first->size(), 16u + 40);
  startScene();
  EXPECT_TRUE(scene().board()->orbs().empty());
  EXPECT_EQ(scene().score(), 80u);
}

TEST_F(SceneTest, OrbsBeingRemovedAreLeftOutOfTheLine) {
  storeBoard("(N:R:?:0:0);(N:R:?:1:0);(N:R:?:2:0);(N:G:?:3:0)");
  TSGameScene& game = startScene();
  // The three R orbs match and are still on the board in this state, so saving now must skip them
  // by itself.
  runUntilState(TSGameStateRemoving, 3);
  game.save();
  const auto record = TSParseSavedGameLine(*store->stringForKey("SavedGame"));
  ASSERT_TRUE(record);
  EXPECT_EQ(record->board, "(N:G:?:3:0)");
  EXPECT_EQ(game.board()->orbs().size(), 4u) << "the match is still on the board";
}

TEST_F(SceneTest, NothingIsSavedOnceTheGameIsOver) {
  storeBoard("(N:G:?:0:0)");
  TSGameScene& game = startScene();
  runUntilState(TSGameStateMatching, 1);
  game.changeStateTo(TSGameStateGameOver);
  ASSERT_FALSE(store->objectForKey("SavedGame"));
  // An unchanged count shows that save() leaves before it flushes the store, not merely that it
  // writes no line.
  const int flushes = store->synchronizeCount();
  game.save();
  EXPECT_FALSE(store->objectForKey("SavedGame"));
  EXPECT_EQ(store->synchronizeCount(), flushes);
}

TEST_F(SceneTest, LineWithLevelZeroStartsAtTheFirstLevel) {
  storeBoard("(N:G:?:0:0)", 10, 2, 0, 0);
  TSGameScene& game = startScene();
  EXPECT_EQ(game.levelsManager()->levelNumber(), 1u);
  EXPECT_EQ(game.score(), 10u);
}

TEST(SavedLine, TokensOffTheBoardAreLeftOut) {
  // With 6 columns and 40 rows the valid indices are 0 to 5 and 0 to 39, so 5:39 is the last slot
  // kept, while column 6 and row 40 are dropped.
  EXPECT_EQ(TSBoardTextOnTheBoard("(N:G:?:0:0);(N:R:?:6:0);(N:Y:?:5:39);(N:O:?:1:40)", 6, 40),
            "(N:G:?:0:0);(N:Y:?:5:39)");
  EXPECT_EQ(TSBoardTextOnTheBoard("(N:G:?:-1:0);N:G:?:2:3;garbage;", 6, 40), "N:G:?:2:3;garbage;")
      << "a negative column is off the board; unreadable tokens are the reader's";
  EXPECT_EQ(TSBoardTextOnTheBoard("", 6, 40), "");
}

TEST_F(SceneTest, SavedGameWithOrbsOffTheBoardStillSettles) {
  storeBoard("(N:G:?:0:0);(N:R:?:9:0);(N:Y:?:1:99);(N:O:?:4294967295:2)");
  TSGameScene& game = startScene();
  runUntilState(TSGameStateMatching, 3);
  EXPECT_EQ(game.board()->save(), "(N:G:?:0:0)");
}

TEST_F(SceneTest, AGameOfTheOtherDeviceClassWaitsForItAndANewGameStarts) {
  // A tablet board with an orb in its seventh column.
  TSSavedGameRecord tablet{900, 12, 7, 2, "(N:G:?:0:0);(N:R:?:6:0)"};
  tablet.deviceClass = TSDeviceClassTablet;
  const std::string line = TSSavedGameLine(tablet);
  store->setObject("SavedGame", line);

  TSGameScene& phone = startScene();
  EXPECT_EQ(phone.score(), 0u);
  EXPECT_EQ(phone.turn(), 1u) << "a new game";
  EXPECT_NE(phone.notice().find("tablet"), std::string::npos) << phone.notice();
  EXPECT_FALSE(store->objectForKey("SavedGame"));
  // The line moves to a key of its own, which leaves SavedGame free for the phone's game.
  EXPECT_EQ(store->stringForKey("SavedGameTablet"), line) << "kept whole, not cut to 6 columns";
  runUntilState(TSGameStateMatching, 5);
  phone.save();  // the phone's own game does not replace it
  EXPECT_EQ(store->stringForKey("SavedGameTablet"), line);
  // Removes the phone's game so that the tablet finds just its waiting line.
  store->removeObjectForKey("SavedGame");

  useTablet();
  TSGameScene& back = startScene();
  EXPECT_EQ(back.score(), 900u);
  EXPECT_EQ(back.board()->save(), "(N:G:?:0:0);(N:R:?:6:0)");
  EXPECT_TRUE(back.notice().empty());
  EXPECT_FALSE(store->objectForKey("SavedGameTablet"));
}

TEST_F(SceneTest, ALineWithoutItsDeviceClassLoadsOnEitherClass) {
  // storeBoard sets no class, so this is a five-field line; column 5 exists on both boards.
  storeBoard("(N:G:?:0:0);(N:R:?:5:0)", 120, 3, 2, 1);
  useTablet();
  TSGameScene& game = startScene();
  EXPECT_EQ(game.score(), 120u);
  EXPECT_EQ(game.board()->save(), "(N:G:?:0:0);(N:R:?:5:0)");
  EXPECT_TRUE(game.notice().empty());
}
