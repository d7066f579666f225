// The real game binary as players meet it on the desktop: what is drawn and what the keys,
// the mouse and the service do, one behaviour a test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "model/orb_types.h"
#include "platform/settings/json_settings_store.h"
#include "tests/app/e2e/game_run.h"
#include "tests/server/test_processes.h"

namespace {

constexpr float kPhoneHeight = 568;
constexpr TSPoint kPlay{160, 568 * 0.54f};
constexpr TSPoint kLeaderboardButton{110, 568 * 0.71f};
constexpr TSPoint kTwitterButton{320 - 84, 568 - 46};
constexpr TSPoint kSettingsButton{34, 568 - 60};
constexpr TSPoint kInfoButton{34 + 48, 568 - 60 - 26};

std::string tap(double time, TSPoint p) {
  return TSTapLine(time, p, kPhoneHeight);
}

}  // namespace

// "t" opens the share sheet and Post opens the site's share page through the machine's link
// opener; a machine that cannot open a link still gets the alert.
TEST(DesktopScreensEndToEnd, TheShareButtonOpensTheSharePageWhereLinksOpen) {
  TSGameRun run;
  run.folder = TSFreshTestFolder("share");
  TSMakeReturningPlayer(run);
  run.frames = 330;
  run.script = tap(3.5, kTwitterButton) + tap(4.5, {267, 294});  // Post on the sheet
  ASSERT_TRUE(run.run());
  std::ifstream opened(run.openedLinks());
  std::string link;
  ASSERT_TRUE(std::getline(opened, link)) << "no link was opened";
  EXPECT_EQ(link.rfind("https://twitter.com/intent/tweet?text=Play%20with%20me", 0), 0u) << link;
  EXPECT_NE(link.find("&url=https%3A%2F%2F"), std::string::npos) << link;

  run.linksOpen = false;
  run.script = tap(3.5, kTwitterButton);
  ASSERT_TRUE(run.run());
  EXPECT_TRUE(run.shows("text You need to connect to"));  // the message breaks into lines
}
