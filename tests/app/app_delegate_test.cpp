// The application's start-up and the flushes on leaving the foreground.
#include "app/app_delegate.h"

#include "app/build_settings.h"
#include "engine/rating_prompt.h"
#include "platform/rating/rating_prompt_service.h"
#include "platform/ui/alert_view.h"
#include "tests/app/app_fixture.h"

namespace {

// Runs the app delegate against the in-memory store and screen stack of the base fixture. Each
// test builds its own delegate, launches it and calls lifecycle handlers directly, then reads the
// outcome from the store's write log, the shared managers or the overlays.
struct DelegateFixture : TSAppFixture {
  void TearDown() override {
    // The shared prompt is global, so it is cleared here to keep one test's prompt from reaching
    // the next.
    TSRatingPrompt::setShared(nullptr);
    TSAppFixture::TearDown();
  }
  // Index of the newest write of `key`, or SIZE_MAX if it was never written. For writes {A, B, A},
  // A gives 2 and B gives 1.
  size_t lastWrite(const std::string& key) const {
    // The test runs before the decrement, so an empty log ends the loop at once although `i` is
    // unsigned.
    for (size_t i = store->writes.size(); i-- > 0;)
      if (store->writes[i] == key) return i;
    return SIZE_MAX;
  }
};

}  // namespace

TEST_F(DelegateFixture, LaunchReadiesTheManagersAndTheRatingPrompt) {
  TSAppDelegate delegate(stack, {});
  EXPECT_TRUE(delegate.applicationDidFinishLaunching());
  EXPECT_TRUE(TSScoresManager::sharedManager()->initialized());
  EXPECT_EQ(TSScoresManager::sharedManager()->hiScore(), 0u);
  EXPECT_TRUE(store->objectForKey("55b7bd4").has_value());  // first start writes 0 at once
  ASSERT_EQ(TSRatingPrompt::shared(), delegate.ratingPrompt());
  EXPECT_EQ(store->integerForKey(kRatingUseCountKey), 1);
  const auto settings = delegate.ratingPrompt()->settings();
  EXPECT_EQ(settings.usesUntilPrompt, 10);
  EXPECT_EQ(settings.significantEventsUntilPrompt, 3);
  EXPECT_DOUBLE_EQ(settings.daysUntilPrompt, 1.0);
  EXPECT_DOUBLE_EQ(settings.daysBeforeReminding, 4.0);

  // Coming back to the foreground counts as another use: launch made it 1, this makes it 2.
  delegate.applicationWillEnterForeground();
  EXPECT_EQ(store->integerForKey(kRatingUseCountKey), 2);
  EXPECT_TRUE(delegate.applicationDidFinishLaunching());  // runs once
  EXPECT_EQ(store->integerForKey(kRatingUseCountKey), 2);
}

TEST_F(DelegateFixture, BackgroundAndTerminationWriteHighScoreThenStatistics) {
  TSAppDelegate delegate(stack, {});
  delegate.applicationDidFinishLaunching();
  for (auto leave :
       {&TSAppDelegate::applicationDidEnterBackground, &TSAppDelegate::applicationWillTerminate}) {
    // Drops the writes of start-up and of the previous pass, so that only this handler's own flush
    // can satisfy the checks.
    store->writes.clear();
    TSScoresManager::sharedManager()->saveScore(4321);  // in memory only until the flush
    (delegate.*leave)();
    const size_t score = lastWrite("55b7bd4"), stats = lastWrite("Stats");
    // Both keys must be present before the order is compared: a missing "Stats" would be SIZE_MAX
    // and pass the less-than check.
    ASSERT_NE(score, SIZE_MAX);
    ASSERT_NE(stats, SIZE_MAX);
    EXPECT_LT(score, stats);
    EXPECT_EQ(TSScoresManager::sharedManager()->readScoreFromDefaults(), 4321u);
  }
}

TEST_F(DelegateFixture, TheBuiltStorePageOpensWhenThePlayerChoosesRate) {
  // The defaults of the build reach the program when nothing is given at configure time.
  EXPECT_STRNE(kTSStoreIdentifier, "");
  EXPECT_STRNE(kTSStorePageURL, "");
  EXPECT_EQ(TSAppDelegate::ratingSettings().appID, kTSStoreIdentifier);

  std::vector<std::string> opened;
  TSAppDelegate::Services services;
  services.urlOpener = [&](const std::string& url) { opened.push_back(url); };
  TSAppDelegate delegate(stack, services);
  delegate.applicationDidFinishLaunching();
  delegate.ratingPrompt()->choose(TSRatingChoiceRate);
  // Comparing the whole list also proves that the page opened exactly once.
  EXPECT_EQ(opened, std::vector<std::string>{kTSStorePageURL});
}

TEST_F(DelegateFixture, ThePlayerIsToldOnceWhenWritesFailAndOnceWhenTheyWorkAgain) {
  TSAppDelegate delegate(stack, {});
  delegate.applicationDidFinishLaunching();
  // Titles of the alerts on the stack at the moment of the call; other overlays are skipped.
  const auto titles = [&] {
    std::vector<std::string> shown;
    for (const auto& view : stack->overlays()) {
      if (auto alert = std::dynamic_pointer_cast<TSAlertView>(view))
        shown.push_back(alert->title());
    }
    return shown;
  };
  ASSERT_TRUE(titles().empty());

  store->setSynchronizeFails(true);
  delegate.applicationDidEnterBackground();
  // A second failed flush: another alert would make the list below two entries long.
  delegate.applicationWillTerminate();
  EXPECT_EQ(titles(), std::vector<std::string>{"Progress not saved"}) << "told once";
  // Dismisses the failure alert, so the last check can expect the recovery alert alone.
  std::dynamic_pointer_cast<TSAlertView>(stack->overlays()[0])->pressButton("OK");

  store->setSynchronizeFails(false);
  delegate.applicationDidEnterBackground();
  // The second successful flush must add no further alert.
  delegate.applicationDidEnterBackground();
  EXPECT_EQ(titles(), std::vector<std::string>{"Saving again"});
}
