// Social posting: the compose sheet or the alert, links that are web addresses, and the share
// address the desktop opener receives.
#include <gtest/gtest.h>

#include "platform/gameservice/headless_service_ui.h"
#include "platform/social/web_share_service.h"
#include "services_fixture.h"

namespace {

// The tests drive a TSSocialManager from a post down to the address handed to the link opener. A
// post ends in ui, as a compose sheet when the service can post on that network and as an alert
// otherwise. Sending a sheet ends in launches, which records the arguments instead of starting a
// program. The service is shared between the manager and the test, so a test changes accounts or
// linksOpen midway and the next post follows the change.
class Social : public ServicesTest {
 protected:
  void SetUp() override {
    // Must run first: it makes the store that the service is built on two lines below.
    ServicesTest::SetUp();
    // Both callbacks capture the fixture itself, so a linksOpen set after SetUp still counts for
    // this service.
    service = std::make_shared<TSWebShareService>(
        store,
        [this](const std::vector<std::string>& args) {
          launches.push_back(args);
          return true;
        },
        [this] { return linksOpen; });
    ui = std::make_shared<TSHeadlessServiceUI>(answers);
    // Shown sheets stay unsent, so a test can inspect them and choose when send() runs.
    ui->setSendsWhatIsShown(false);
    social = std::make_shared<TSSocialManager>();
    social->setSocialService(service);
    social->setServiceUI(ui);
    service->setAccountSetUp(TSSocialNetworkTwitter, true);
  }

  bool linksOpen = false;  ///< whether the machine has a link opener
  std::vector<std::vector<std::string>> launches;
  std::shared_ptr<TSWebShareService> service;
  std::shared_ptr<TSHeadlessServiceUI> ui;
  std::shared_ptr<TSSocialManager> social;
};

TEST_F(Social, TwitterSetUpFacebookNotOpensTheSheetOrShowsTheAlert) {
  EXPECT_TRUE(social->isTwitterAvailable());
  EXPECT_FALSE(social->isFacebookAvailable());

  social->postOnTwitter("Play with me", std::string("https://example.org/app"));
  ASSERT_EQ(ui->composeSheets().size(), 1u);
  EXPECT_EQ(ui->composeSheets()[0]->network(), TSSocialNetworkTwitter);
  EXPECT_EQ(ui->composeSheets()[0]->text(), "Play with me");
  EXPECT_EQ(ui->composeSheets()[0]->url(), "https://example.org/app");

  social->postOnFacebook("Play with me", std::string("https://example.org/app"));
  // Still one sheet: the refused Facebook post adds an alert and nothing else.
  EXPECT_EQ(ui->composeSheets().size(), 1u);
  ASSERT_EQ(ui->alerts().size(), 1u);
  EXPECT_EQ(ui->alerts()[0].title, "Facebook");
  EXPECT_EQ(ui->alerts()[0].message,
            "You need to connect to Facebook before you can post messages. Do it in Settings.");
  EXPECT_EQ(ui->alerts()[0].buttons, std::vector<std::string>{"OK"});

  // Alerts pile up in order, so the refusal after this change is found at index 1, behind the
  // Facebook one.
  service->setAccountSetUp(TSSocialNetworkTwitter, false);
  social->postOnTwitter("Play with me");
  ASSERT_EQ(ui->alerts().size(), 2u);
  EXPECT_EQ(ui->alerts()[1].title, "Twitter");
  EXPECT_EQ(ui->alerts()[1].message,
            "You need to connect to Twitter before you can tweet. Do it in Settings.");
}

// A machine that opens links posts on either network through its share page, no account set.
TEST_F(Social, WhereLinksOpenBothNetworksOpenTheSheet) {
  linksOpen = true;
  service->setAccountSetUp(TSSocialNetworkTwitter, false);
  EXPECT_TRUE(social->isTwitterAvailable());
  EXPECT_TRUE(social->isFacebookAvailable());
  social->postOnFacebook("Play with me");
  ASSERT_EQ(ui->composeSheets().size(), 1u);
  EXPECT_EQ(ui->composeSheets()[0]->network(), TSSocialNetworkFacebook);
  EXPECT_TRUE(ui->alerts().empty());
}

// A bad link costs the post its link, not its text: "not a link" still opens a sheet, with "Bad
// link" as text and no url.
TEST_F(Social, TextAloneOrALinkThatIsNoWebAddressGoesWithoutLink) {
  social->postOnTwitter("Just text");
  social->postOnTwitter("Bad link", std::string("not a link"));
  ASSERT_EQ(ui->composeSheets().size(), 2u);
  EXPECT_EQ(ui->composeSheets()[0]->url(), std::nullopt);
  EXPECT_EQ(ui->composeSheets()[1]->url(), std::nullopt);
  EXPECT_EQ(ui->composeSheets()[1]->text(), "Bad link");
}

TEST_F(Social, WebAddressesAreAbsoluteHttpWithAHost) {
  struct Case {
    const char* text;
    bool valid;
  };
  for (Case c : {Case{"https://example.org/app?id=1", true}, Case{"HTTP://example.org", true},
                 Case{"http://host:8080", true}, Case{"https://", false},
                 Case{"https:///path", false}, Case{"ftp://example.org", false},
                 Case{"example.org", false}, Case{"https://exa mple.org", false}, Case{"", false},
                 Case{"https://ex\xc3\xa4mple.org", false}}) {
    EXPECT_EQ(TSIsWebAddress(c.text), c.valid) << c.text;
  }
}

TEST_F(Social, SendingOpensTheEncodedShareAddressWithoutAShell) {
  // Encoding works on UTF-8 bytes, so the two bytes c3 a9 become %C3%A9, and a space becomes %20,
  // not a plus. The link's own ? and = turn into %3F and %3D, which keeps them out of the outer
  // query.
  social->postOnTwitter("Score: 1 200 & more #1 \xc3\xa9", std::string("https://ex.org/a?b=c"));
  ASSERT_EQ(ui->composeSheets().size(), 1u);
  ui->composeSheets()[0]->send();
  ASSERT_EQ(launches.size(), 1u);
  // Program and address are separate arguments, so the & between text and url needs no quoting.
  EXPECT_EQ(launches[0],
            (std::vector<std::string>{
                "xdg-open",
                "https://twitter.com/intent/tweet?text=Score%3A%201%20200%20%26%20more%20%231%20"
                "%C3%A9&url=https%3A%2F%2Fex.org%2Fa%3Fb%3Dc"}));

  ui->composeSheets()[0]->send();
  EXPECT_EQ(launches.size(), 1u) << "a sheet sends once";

  service->setAccountSetUp(TSSocialNetworkFacebook, true);
  social->postOnFacebook("Hi");
  // Text given to send() replaces the sheet's own, so "Hi" goes out as "Hi there". Without a link
  // the address has no url parameter.
  ui->composeSheets()[1]->send("Hi there");
  ASSERT_EQ(launches.size(), 2u);
  EXPECT_EQ(launches[1][1], "https://www.facebook.com/sharer/sharer.php?quote=Hi%20there");
}

}  // namespace

namespace {

// The argument with spaces and a semicolon is one list entry and has no meaning to a shell here.
// An empty list names no program, so it counts as a failed start.
TEST(ProgramLauncher, StartsProgramsWithoutAShellAndReportsThoseThatCannotStart) {
  EXPECT_TRUE(TSLaunchProgram({"true", "argument with spaces; and a semicolon"}));
  EXPECT_FALSE(TSLaunchProgram({"/nonexistent/tessilo-opener"}));
  EXPECT_FALSE(TSLaunchProgram({}));
}

}  // namespace
