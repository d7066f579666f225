// A game played with the keys alone in the real game binary: the focus presses "Not now" and
// play, the arrows push two rows, Space drops a figure, F11 goes full screen and back, P opens
// the pause menu.
#include <gtest/gtest.h>

#include "platform/settings/json_settings_store.h"
#include "play/saved_game.h"
#include "tests/app/e2e/game_run.h"

namespace {

// Rows 0 and 1 each make a match when pushed (row 0 right, row 1 two columns left).
constexpr const char* kBoard =
    "(N:R:?:0:0);(N:R:?:1:0);(N:G:?:2:0);(N:Y:?:3:0);(N:Z:?:4:0);(N:R:?:5:0);"
    "(N:G:?:0:1);(N:Y:?:1:1);(N:L:?:2:1);(N:O:?:3:1);(N:B:?:4:1);(N:I:?:5:1);"
    "(N:Y:?:0:2);(N:L:?:1:2);(N:O:?:2:2);(N:B:?:3:2);(N:I:?:4:2);(N:G:?:5:2)";

}  // namespace

TEST(KeyboardEndToEnd, AGamePlayedWithTheKeysAlone) {
  TSGameRun run;
  run.folder = TSFreshTestFolder("keyboard");
  run.frames = 19 * 60;
  run.script =
      // The sign-in sheet, once the menu has appeared: the first arrow shows the focus on "Not
      // now", Return presses it; then the same for the menu's play button.
      "3.2 key down\n3.4 key return\n3.8 key return\n4.0 key return\n"
      // Row 0 one column right; row 1 two columns left; back to row 0 and drop a figure.
      "5.6 key right\n9.6 key up\n9.7 key left\n9.8 key left\n"
      "13.6 key down\n13.7 key space\n"
      "17.6 key f11\n17.8 key f11\n18.1 key p\n";
  ASSERT_TRUE(TSStoreGameToContinue(run, {0, 1, 0, 1, kBoard}));
  ASSERT_TRUE(run.run());
  EXPECT_TRUE(run.shows("image BackToGameDefault")) << "the pause menu is up";
  TSJsonSettingsStore store(run.settingsFile());
  const auto saved = TSParseSavedGameLine(store.stringForKey("SavedGame").value_or(""));
  ASSERT_TRUE(saved.has_value());
  // The first move's match of three at least: the figures that fall after it are random, so
  // the second push may find its row changed, and the drop (taken only on a board at rest) a
  // figure still falling. (The simulator's key tests show the keys' moves and drop exactly.)
  EXPECT_GE(saved->turn, 3u);
  EXPECT_GE(saved->orbsDestroyed, 3u);
  EXPECT_GE(saved->score, 360u);
}
