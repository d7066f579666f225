// The service screens drawn as sheets: sign-in with a display name, the compose sheet with the
// editable text and its link, the leaderboard with its tabs and the player's rank, the
// challenge sheet, and the services' alerts.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/service_screens.h"
#include "engine/multiline_label_node.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/focus_navigator.h"
#include "platform/ui/screen_stack.h"
#include "platform/ui/text_field.h"
#include "tests/app/recording_canvas.h"
#include "tests/services/services_fixture.h"

namespace {

// A service whose loads wait until the test answers them.
class FakeService : public TSSignedInService {
 public:
  ScoresCompletion pendingScores;
  AchievementsCompletion pendingAchievements;
  DescriptionsCompletion pendingDescriptions;
  void loadAchievementDescriptions(DescriptionsCompletion c) override { pendingDescriptions = c; }
  void loadFriendScores(const std::string&, ScoresCompletion c) override { pendingScores = c; }
  void loadScores(const std::string&, TSLeaderboardScope scope, ScoresCompletion c) override {
    scopesAsked.push_back(scope);
    pendingScores = c;
  }
  std::vector<TSLeaderboardScope> scopesAsked;
  // Friends: a code when it has them; each add and removal waits for the test.
  std::string code;
  std::vector<std::string> codesAdded;
  FriendCompletion pendingAdd;
  std::vector<std::string> removed;
  Completion pendingRemove;
  FriendsCompletion pendingFriends;
  std::string friendCode() const override { return code; }
  void addFriend(const std::string& typed, FriendCompletion c) override {
    codesAdded.push_back(typed);
    pendingAdd = c;
  }
  void removeFriend(const TSFriend& f, Completion c) override {
    removed.push_back(f.playerID);
    pendingRemove = c;
  }
  void loadFriends(FriendsCompletion c) override { pendingFriends = c; }
  void loadAchievements(AchievementsCompletion c) override { pendingAchievements = c; }
};

class FakeSocial : public TSSocialService {
 public:
  std::vector<std::pair<std::string, std::optional<std::string>>> posts;
  bool isAvailable(TSSocialNetwork) const override { return true; }
  void post(TSSocialNetwork, const std::string& text,
            const std::optional<std::string>& url) override {
    posts.push_back({text, url});
  }
};

struct SheetsFixture : ::testing::Test {
  std::shared_ptr<TSScreenStack> stack = std::make_shared<TSScreenStack>(TSSize{320, 568});
  std::shared_ptr<TSServiceScreens> screens = std::make_shared<TSServiceScreens>(stack);

  void settle() {
    for (int i = 0; i < 60; ++i) stack->update(1.0 / 60);
  }
  // The centre of a named view of the sheet on top, in window points.
  TSPoint windowPoint(const std::string& name) {
    auto sheet = screens->currentSheet();
    auto v = sheet ? sheet->viewWithName(name) : nullptr;
    EXPECT_TRUE(v) << name;
    return v ? TSWindowCenter(*v) : TSPoint{-1, -1};
  }
  // Taps a named view of the sheet on top, through the stack like a finger.
  void tap(const std::string& name) { stack->tapAt(windowPoint(name)); }
  // The leaderboard sheet over a service, opened on a tab and slid in.
  std::shared_ptr<TSLeaderboardScreen> openBoard(const std::shared_ptr<TSOnlineService>& service,
                                                 int32_t tab = TSLeaderboardViewStateDefault) {
    auto board = std::make_shared<TSLeaderboardScreen>("TS_HIGHSCORE", service);
    board->setViewState(tab);
    screens->presentLeaderboardScreen(board);
    settle();
    return board;
  }
  std::vector<std::string> texts() {
    TSRecordingCanvas canvas;
    stack->draw(canvas);
    std::vector<std::string> out;
    for (auto& i : canvas.items)
      if (i.kind == TSDrawnItem::Text) out.push_back(i.content);
    return out;
  }
  bool showsText(const std::string& t) {
    for (auto& s : texts())
      if (s.find(t) != std::string::npos) return true;
    return false;
  }
};

// "Goal 7" (appended, not prefixed: GCC 12 misreads the prefixing form as an overlap).
std::string numbered(std::string prefix, int n) {
  prefix += std::to_string(n);
  return prefix;
}

}  // namespace

TEST_F(SheetsFixture, SignInTakesATrimmedDisplayNameOrCancels) {
  std::vector<std::optional<std::string>> answers;
  auto signIn = std::make_shared<TSSignInScreen>([&](auto name) { answers.push_back(name); });
  screens->presentSignInScreen(signIn);
  settle();
  tap("SheetButton:Sign In");  // nothing typed yet: stays open and says why
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(showsText("Type a name first"));
  stack->textInput("  Ann ");
  stack->keyPressed(TSKeyReturn);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], std::optional<std::string>("Ann"));
  settle();
  EXPECT_TRUE(stack->overlays().empty());

  auto second = std::make_shared<TSSignInScreen>([&](auto name) { answers.push_back(name); });
  screens->presentSignInScreen(second);
  settle();
  tap("SheetButton:Not now");
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1], std::nullopt);
}

// The sign-in note warns only until the next key, and says so when a name meets its limit
// (24 bytes) instead of cutting it without a word.
TEST_F(SheetsFixture, SignInNoteFollowsWhatIsTyped) {
  auto signIn = std::make_shared<TSSignInScreen>([](auto) {});
  screens->presentSignInScreen(signIn);
  settle();
  auto note =
      std::dynamic_pointer_cast<TSLabel>(screens->currentSheet()->viewWithName("SignInNote"));
  ASSERT_TRUE(note);
  const std::string usual = note->text();
  const TSColor usualColor = note->textColor();
  tap("SheetButton:Sign In");
  EXPECT_NE(note->text(), usual);
  stack->textInput("A");
  EXPECT_EQ(note->text(), usual);
  EXPECT_EQ(note->textColor(), usualColor) << "still red after a name was typed";
  stack->textInput(std::string(30, 'b'));
  EXPECT_EQ(note->text(), "That is as long as a name can be: the rest was left out.");
  EXPECT_EQ(note->textColor(), TSUIStyle::warning());
  stack->keyPressed(TSKeyBackspace);
  EXPECT_EQ(note->text(), usual);
}

TEST_F(SheetsFixture, ComposeSheetPostsTheEditedTextWithItsLink) {
  auto social = std::make_shared<FakeSocial>();
  auto compose = std::make_shared<TSComposeSheet>(TSSocialNetworkTwitter, social);
  compose->setInitialText("Play with me!");
  compose->addURL("https://tallowbyte.example/tessilo");
  screens->presentComposeSheet(compose);
  settle();
  EXPECT_TRUE(showsText("Play with me!"));
  EXPECT_TRUE(showsText("https://tallowbyte.example/tessilo"));
  stack->keyPressed(TSKeyBackspace);
  stack->textInput(" :)");
  tap("SheetButton:Post");
  ASSERT_EQ(social->posts.size(), 1u);
  EXPECT_EQ(social->posts[0].first, "Play with me :)");
  EXPECT_EQ(social->posts[0].second,
            std::optional<std::string>("https://tallowbyte.example/tessilo"));

  auto cancelled = std::make_shared<TSComposeSheet>(TSSocialNetworkFacebook, social);
  screens->presentComposeSheet(cancelled);
  settle();
  tap("SheetButton:Cancel");
  EXPECT_TRUE(cancelled->isFinished());
  EXPECT_EQ(social->posts.size(), 1u);
}

class TabDelegate : public TSLeaderboardScreenDelegate {
 public:
  int closedOnTab = -2;
  std::shared_ptr<TSServiceScreens> screens;
  void gameCenterViewControllerDidFinish(std::shared_ptr<TSLeaderboardScreen> s) override {
    closedOnTab = s->viewState();
    screens->dismissLeaderboardScreen(s);
  }
};

// On a board of millions the ranks have seven digits: the rank column grows to hold them, and
// the names start after it.
TEST_F(SheetsFixture, ScoreRowsHoldRanksOfSevenDigits) {
  auto service = std::make_shared<FakeService>();
  auto board = std::make_shared<TSLeaderboardScreen>("TS_HIGHSCORE", service);
  screens->presentLeaderboardScreen(board);
  settle();
  ASSERT_TRUE(service->pendingScores);
  TSLeaderboardPage page;
  page.scores = {{"TS_HIGHSCORE", "p2", "Bea", 40, 9999998},
                 {"TS_HIGHSCORE", "p1", "Ann", 39, 9999999}};
  page.localPlayerScore = page.scores[1];
  service->pendingScores(page, std::nullopt);
  int rows = 0;
  for (const char* name : {"ScoreRow", "OwnScoreRow"}) {
    auto row = screens->currentSheet()->viewWithName(name);
    ASSERT_TRUE(row) << name;
    ++rows;
    auto rank = std::dynamic_pointer_cast<TSLabel>(row->subviews().at(0));
    auto player = std::dynamic_pointer_cast<TSLabel>(row->subviews().at(1));
    ASSERT_TRUE(rank && player);
    const float rankWidth =
        TSTextMeasurer::shared().widthOfText(rank->text(), rank->fontName(), rank->fontSize());
    EXPECT_LE(rankWidth, rank->size().width) << rank->text();
    EXPECT_GE(player->frame().x, rank->frame().x + rankWidth) << "the name over the rank";
  }
  EXPECT_EQ(rows, 2);
}

TEST_F(SheetsFixture, LeaderboardShowsRanksAndRemembersItsTab) {
  auto service = std::make_shared<FakeService>();
  auto board = std::make_shared<TSLeaderboardScreen>("TS_HIGHSCORE", service);
  auto delegate = std::make_shared<TabDelegate>();
  delegate->screens = screens;
  board->setDelegate(delegate);
  screens->presentLeaderboardScreen(board);
  settle();
  EXPECT_TRUE(showsText("Loading"));
  ASSERT_TRUE(service->pendingScores);
  TSLeaderboardPage page;
  page.scores = {{"TS_HIGHSCORE", "p2", "Bea", 1234567, 1},
                 {"TS_HIGHSCORE", "p1", "Ann", 5000, 2},
                 {"TS_HIGHSCORE", "p3", "Cy", 10, 3}};
  page.localPlayerScore = page.scores[1];
  service->pendingScores(page, std::nullopt);
  EXPECT_TRUE(showsText("Your rank: #2 of 3"));
  EXPECT_TRUE(showsText("1'234'567"));
  EXPECT_TRUE(showsText("Bea"));

  tap("Tab:Achievements");
  EXPECT_EQ(board->viewState(), TSLeaderboardViewStateAchievements);
  ASSERT_TRUE(service->pendingDescriptions);
  service->pendingDescriptions({{"TEN_COMBOS", "Combo Star", "Chain 10 matches in one move."},
                                {"LEVEL_5", "Halfway", "Reach level 5."},
                                {"CLEAR", "Clean Slate", "Empty the board."}},
                               std::nullopt);
  ASSERT_TRUE(service->pendingAchievements);
  // Progress only for some; one the service does not describe still shows.
  service->pendingAchievements({{"TEN_COMBOS", 100, false},
                                {"LEVEL_5", 40, false},
                                {"CLEAR", 99.7, false},
                                {"TS_ACH_OLD_ONE", 1.9999, false}},
                               std::nullopt);
  EXPECT_TRUE(showsText("1 of 4 completed"));
  EXPECT_TRUE(showsText("Combo Star"));
  EXPECT_TRUE(showsText("Chain 10 matches in one move."));
  EXPECT_TRUE(showsText("Done"));
  EXPECT_TRUE(showsText("40%"));
  // Rounded, but short of the goal never 100 %.
  EXPECT_TRUE(showsText("2%"));
  EXPECT_FALSE(showsText("1%"));
  EXPECT_TRUE(showsText("99%"));
  EXPECT_TRUE(showsText("Clean Slate"));
  EXPECT_TRUE(showsText("Old one"));
  // A late answer for the tab left behind must not replace the achievements.
  service->pendingScores(page, std::nullopt);
  EXPECT_FALSE(showsText("Your rank"));

  tap("SheetButton:Done");
  EXPECT_EQ(delegate->closedOnTab, TSLeaderboardViewStateAchievements);
  settle();
  EXPECT_TRUE(stack->overlays().empty());
}

// Lists longer than the sheet: every row is reachable with the wheel and by dragging, and
// rows scrolled away are not drawn.
TEST_F(SheetsFixture, LongListsScrollWithTheWheelAndByDragging) {
  auto service = std::make_shared<FakeService>();
  auto board = openBoard(service, TSLeaderboardViewStateAchievements);
  std::vector<TSAchievementDescription> described;
  for (int i = 1; i <= 22; ++i)
    described.push_back({numbered("A", i), numbered("Goal ", i), "Do it."});
  service->pendingDescriptions(described, std::nullopt);
  service->pendingAchievements({}, std::nullopt);
  EXPECT_TRUE(showsText("0 of 22 completed"));
  EXPECT_TRUE(showsText("Goal 1"));
  EXPECT_FALSE(showsText("Goal 22"));

  const TSPoint inList{160, 400};
  stack->scrollWheel(inList, -100);  // far past the end: stops at the last row
  EXPECT_TRUE(showsText("Goal 22"));
  const auto shown = texts();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "Goal 1"), 0);
  EXPECT_FALSE(showsText("0 of 22"));
  stack->scrollWheel(inList, 100);
  EXPECT_TRUE(showsText("0 of 22 completed"));

  // A drag upwards moves the rows with the finger.
  stack->touchBegan({160, 500});
  for (float y = 480; y >= 100; y -= 20) stack->touchMoved({160, y});
  stack->touchEnded({160, 100});
  EXPECT_FALSE(showsText("0 of 22 completed"));
  EXPECT_FALSE(showsText("Goal 22"));
  EXPECT_TRUE(showsText("Goal 6"));

  // The scores too, and a tab opened again starts at its top.
  tap("Tab:Scores");
  TSLeaderboardPage page;
  for (int i = 1; i <= 20; ++i)
    page.scores.push_back(
        {"TS_HIGHSCORE", numbered("p", i), numbered("Player ", i), 100000 - i, i});
  service->pendingScores(page, std::nullopt);
  EXPECT_TRUE(showsText("Player 1"));
  EXPECT_FALSE(showsText("Player 20"));
  stack->scrollWheel(inList, -100);
  EXPECT_TRUE(showsText("Player 20"));
}

// The scores tab's scopes: each asks the service for its part, the player's place counts the
// whole board outside the friends, the own row says so, and empty and failed loads say why.
TEST_F(SheetsFixture, ScoresTabSwitchesScopesAndSaysWhenThereIsNothing) {
  auto service = std::make_shared<FakeService>();
  auto board = openBoard(service);
  tap("Scope:Top");
  ASSERT_EQ(service->scopesAsked,
            (std::vector<TSLeaderboardScope>{TSLeaderboardScopeFriends, TSLeaderboardScopeTop}));
  EXPECT_EQ(board->scope(), TSLeaderboardScopeTop);
  TSLeaderboardPage page;
  page.scores = {{"TS_HIGHSCORE", "p7", "Dee", 90000, 1}, {"TS_HIGHSCORE", "p8", "Eli", 90000, 1}};
  page.localPlayerScore = TSLeaderboardScore{"TS_HIGHSCORE", "p1", "Ann", 500, 41};
  page.entries = 57;
  service->pendingScores(page, std::nullopt);
  EXPECT_TRUE(showsText("Your rank: #41 of 57"));
  EXPECT_TRUE(showsText("Eli"));
  EXPECT_FALSE(showsText("(you)"));  // not on this page

  tap("Scope:Around me");
  page.scores.push_back({"TS_HIGHSCORE", "p1", "Ann", 500, 41});
  service->pendingScores(page, std::nullopt);
  EXPECT_TRUE(showsText("Ann (you)"));

  const struct {
    const char* scope;
    std::optional<TSServiceError> error;
    const char* says;
  } states[] = {
      {"Scope:Friends", std::nullopt, "No scores from you or your friends yet"},
      {"Scope:Top", std::nullopt, "No scores yet"},
      {"Scope:Around me", std::nullopt, "Nobody near you yet"},
      {"Scope:Top", TSServiceError{TSServiceErrorUnavailable, "timeout"}, "Offline"},
      {"Scope:Friends", TSServiceError{TSServiceErrorNotAuthenticated, ""}, "Sign in"},
  };
  for (const auto& state : states) {
    SCOPED_TRACE(state.says);
    tap(state.scope);
    service->pendingScores({}, state.error);
    EXPECT_TRUE(showsText(state.says));
    EXPECT_FALSE(showsText("Your rank"));
  }
  // A scope's answer arriving after another scope was chosen is dropped.
  tap("Scope:Top");
  auto late = service->pendingScores;
  tap("Scope:Friends");
  late(page, std::nullopt);
  EXPECT_TRUE(showsText("Loading"));
}

// The tabs and scopes are under 40 points tall; each takes touches over 40 (44 CSS pixels on
// the narrowest phone page) without drawing any bigger.
TEST_F(SheetsFixture, TabsAndScopesTakeTouchesOverFortyPoints) {
  auto service = std::make_shared<FakeService>();
  auto board = openBoard(service);
  auto sheet = screens->currentSheet();
  const struct {
    const char* name;
    float dy;
    std::function<bool()> chosen;
  } cases[] = {
      {"Scope:Top", -19.5f, [&] { return board->scope() == TSLeaderboardScopeTop; }},
      {"Scope:Around me", 19.5f, [&] { return board->scope() == TSLeaderboardScopeAround; }},
      {"Tab:Achievements", 19.5f, [&] { return board->viewState() == 1; }},
      {"Tab:Scores", -19.5f, [&] { return board->viewState() == 0; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto view = sheet->viewWithName(c.name);
    ASSERT_TRUE(view);
    EXPECT_LT(view->size().height, 39);
    const TSPoint middle = TSWindowCenter(*view);
    stack->tapAt({middle.x, middle.y + c.dy});
    EXPECT_TRUE(c.chosen());
  }
}

// The friends tab: the player's code, a code typed and added with Return, each way an add can
// end told in one line, and a friend removed with the row's button.
TEST_F(SheetsFixture, FriendsTabAddsByCodeAndSaysHowItWent) {
  auto service = std::make_shared<FakeService>();
  service->code = "K7M2P9QX";
  auto board = openBoard(service, TSLeaderboardViewStateChallenges);
  EXPECT_TRUE(showsText("Your friend code: K7M2P9QX"));
  ASSERT_TRUE(service->pendingFriends);
  service->pendingFriends({}, std::nullopt);
  EXPECT_TRUE(showsText("No friends yet"));

  stack->keyPressed(TSKeyReturn);  // nothing typed: nothing asked
  EXPECT_TRUE(service->codesAdded.empty());
  EXPECT_TRUE(showsText("Type your friend's code first"));

  const TSFriend bea{"p2", "Bea", "B85KZTNA"};
  const struct {
    std::optional<TSServiceError> error;
    std::optional<TSFriend> player;
    const char* says;
  } outcomes[] = {
      {TSServiceError{TSServiceErrorMalformedFriendCode, ""}, std::nullopt,
       "A friend code is 8 letters and digits"},
      {TSServiceError{TSServiceErrorUnknownFriendCode, ""}, std::nullopt,
       "No player has the code b85k"},
      {TSServiceError{TSServiceErrorOwnFriendCode, ""}, std::nullopt,
       "That is your own friend code"},
      {TSServiceError{TSServiceErrorAlreadyFriends, ""}, bea, "Bea is already your friend"},
      {TSServiceError{TSServiceErrorUnavailable, "timeout"}, std::nullopt, "Offline"},
  };
  stack->textInput("b85k");
  for (const auto& outcome : outcomes) {
    SCOPED_TRACE(outcome.says);
    tap("AddFriend");
    ASSERT_TRUE(service->pendingAdd);
    EXPECT_EQ(service->codesAdded.back(), "b85k");
    std::exchange(service->pendingAdd, nullptr)(outcome.player, outcome.error);
    EXPECT_TRUE(showsText(outcome.says));
  }
  service->pendingFriends = nullptr;
  tap("AddFriend");
  std::exchange(service->pendingAdd, nullptr)(bea, std::nullopt);
  EXPECT_TRUE(showsText("Bea is now your friend"));
  ASSERT_TRUE(service->pendingFriends);  // the list is loaded again
  service->pendingFriends({bea}, std::nullopt);
  EXPECT_TRUE(showsText("B85KZTNA"));
  EXPECT_FALSE(showsText("b85k"));  // the field was emptied

  // A drag that starts on the button scrolls the list instead.
  const TSPoint remove = windowPoint("Remove:Bea");
  stack->touchBegan(remove);
  stack->touchMoved({remove.x, remove.y - 20});
  stack->touchEnded({remove.x, remove.y - 20});
  EXPECT_TRUE(service->removed.empty());
  tap("Remove:Bea");
  ASSERT_EQ(service->removed, std::vector<std::string>{"p2"});
  service->pendingFriends = nullptr;
  service->pendingRemove(std::nullopt);
  EXPECT_TRUE(showsText("Bea is no longer your friend"));
  ASSERT_TRUE(service->pendingFriends);
}

// A service without friend codes says so instead of offering a field, and still lists the
// friends it has.
TEST_F(SheetsFixture, FriendsTabOfAServiceWithoutCodesSaysSo) {
  auto service = std::make_shared<FakeService>();
  auto board = openBoard(service, TSLeaderboardViewStateChallenges);
  EXPECT_TRUE(showsText("Friend codes need an online server"));
  EXPECT_FALSE(screens->currentSheet()->viewWithName("FriendCodeField"));
  EXPECT_FALSE(screens->currentSheet()->viewWithName("AddFriend"));
  service->pendingFriends({{"L:2", "Bea", ""}}, std::nullopt);
  EXPECT_TRUE(showsText("Bea"));
  EXPECT_TRUE(screens->currentSheet()->viewWithName("Remove:Bea"));
}

TEST_F(SheetsFixture, ChallengeSheetSendsTheMessageToTheFriends) {
  std::vector<TSChallenge> sent;
  TSChallenge c{"TS_HIGHSCORE", 4200, {"p2", "p3"}, "Can you beat my score?"};
  auto challenge =
      std::make_shared<TSChallengeScreen>(c, [&](const TSChallenge& x) { sent.push_back(x); });
  challenge->setRecipientNames({"Bea", ""});  // a friend the service has no name for
  bool done = false;
  challenge->setCompletionHandler([&](bool) {
    done = true;
    screens->dismissChallengeScreen(challenge);
  });
  screens->presentChallengeScreen(challenge);
  settle();
  EXPECT_TRUE(showsText("Can you beat my score?"));
  EXPECT_TRUE(showsText("4'200"));
  EXPECT_TRUE(showsText("To 2 friends"));
  EXPECT_TRUE(showsText("Bea"));
  EXPECT_FALSE(showsText("p2"));
  EXPECT_TRUE(showsText("p3"));
  tap("SheetButton:Send");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].message, "Can you beat my score?");
  EXPECT_EQ(sent[0].playerIDs, (std::vector<std::string>{"p2", "p3"}));
  EXPECT_TRUE(done);
}

TEST_F(SheetsFixture, ServiceAlertsCloseWithTheirButton) {
  screens->showAlert({"Challenge", "You need friends on Game Center to send challenges!", {"OK"}});
  ASSERT_EQ(stack->overlays().size(), 1u);
  auto alert = std::dynamic_pointer_cast<TSAlertView>(stack->overlays()[0]);
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Challenge");
  settle();
  EXPECT_TRUE(showsText("You need friends"));
  EXPECT_TRUE(alert->pressButton("OK"));
  EXPECT_TRUE(stack->overlays().empty());
}
