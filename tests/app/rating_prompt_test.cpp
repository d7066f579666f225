// The rating prompt: uses, days and significant events all have to be reached; the three
// answers; counting restarts for a new product identifier.
#include <gtest/gtest.h>

#include "engine/clock.h"
#include "engine/settings_store.h"
#include "platform/rating/rating_prompt_service.h"

namespace {

// In seconds, the unit the clock is advanced in.
constexpr double kDay = 86400;

// The prompt is declared last and so destroyed first, while the members its callbacks write to
// through `this` still exist.
struct RatingFixture : ::testing::Test {
  std::shared_ptr<TSMemorySettingsStore> store = std::make_shared<TSMemorySettingsStore>();
  std::shared_ptr<TSManualClock> clock = std::make_shared<TSManualClock>(0, 1000 * kDay);
  int prompts = 0;
  std::string title;
  std::vector<std::string> buttons;
  std::vector<std::string> opened;
  std::unique_ptr<TSRatingPromptService> prompt;

  void SetUp() override { prompt = make("tessilo.1"); }
  // Uses whatever store and clock the fixture holds at the call, so a test that swaps the store
  // has to make a new prompt afterwards.
  std::unique_ptr<TSRatingPromptService> make(const std::string& id) {
    TSRatingSettings s;
    s.appID = id;
    s.storeURL = "https://store.example/tessilo";
    return std::make_unique<TSRatingPromptService>(
        s, store, clock,
        [this](const std::string& t, const std::string&, const std::vector<std::string>& b,
               std::function<void(int)>) {
          // The callback for an answer is dropped here; tests answer through choose() instead.
          ++prompts;
          title = t;
          buttons = b;
        },
        [this](const std::string& url) { opened.push_back(url); });
  }
  // Reaches every threshold but the one a case leaves out.
  void play(int launches, int events, double days) {
    // Launches come before the clock moves, so that the days count from the first use; advancing
    // first would leave none elapsed.
    for (int i = 0; i < launches; ++i) prompt->appLaunched(false);
    for (int i = 0; i < events; ++i) prompt->userDidSignificantEvent(false);
    clock->advance(days * kDay);
  }
};

}  // namespace

TEST_F(RatingFixture, PromptsOnlyWhenUsesDaysAndEventsAreAllReached) {
  // Each failing case misses one threshold and reaches the other two: 8 launches and the one below
  // make 9 uses, one short of ten.
  struct Case {
    const char* what;
    int launches, events;
    double days;
    bool met;
  } cases[] = {
      {"all reached", 9, 3, 1.0, true},  // the tenth use is the launch below
      {"too few uses", 8, 3, 2.0, false},
      {"too few events", 20, 2, 2.0, false},
      {"too soon", 20, 5, 0.9, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    store = std::make_shared<TSMemorySettingsStore>();
    TSSettingsStore::setStandard(store);
    prompt = make("tessilo.1");
    // The counter belongs to the fixture, so a prompt from an earlier case would otherwise be
    // counted again.
    prompts = 0;
    play(c.launches, c.events, c.days);
    prompt->appLaunched(true);
    EXPECT_EQ(prompts, c.met ? 1 : 0);
    EXPECT_EQ(prompt->ratingConditionsHaveBeenMet(), c.met);
  }
  // Still holds the first case's buttons, as no later case prompts.
  EXPECT_EQ(buttons, (std::vector<std::string>{"Rate Tessilo", "Remind me later", "No, thanks"}));
}

TEST_F(RatingFixture, AnswersRateRemindAndNever) {
  play(10, 3, 1.5);
  ASSERT_TRUE(prompt->ratingConditionsHaveBeenMet());

  prompt->choose(TSRatingChoiceRemindLater);
  EXPECT_FALSE(prompt->ratingConditionsHaveBeenMet());
  // Together with the next step this brackets the delay: still quiet at 3.9 days, asking again at
  // 4.1.
  clock->advance(3.9 * kDay);
  EXPECT_FALSE(prompt->ratingConditionsHaveBeenMet());
  clock->advance(0.2 * kDay);
  EXPECT_TRUE(prompt->ratingConditionsHaveBeenMet());

  prompt->choose(TSRatingChoiceRate);
  EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/tessilo"});
  EXPECT_FALSE(prompt->ratingConditionsHaveBeenMet());
  EXPECT_GT(store->synchronizeCount(), 0);

  // A new version counts from zero and may ask again; "never" then stops it for good.
  prompt = make("tessilo.2");
  // The store is the same one, so the old counts and the answer "rate" are still in it when the
  // new identifier starts.
  play(10, 3, 1.5);
  EXPECT_TRUE(prompt->ratingConditionsHaveBeenMet());
  prompt->choose(TSRatingChoiceNever);
  // Far beyond the 4.1 days that were enough after "remind me later".
  clock->advance(100 * kDay);
  EXPECT_FALSE(prompt->ratingConditionsHaveBeenMet());
}

TEST_F(RatingFixture, EditedCountersFallBackSafely) {
  play(10, 3, 1.5);
  store->setObject(kRatingUseCountKey, std::string("lots"));  // wrong kind: 0 uses
  EXPECT_FALSE(prompt->ratingConditionsHaveBeenMet());
  // Brings the uses back to ten; the 3 events and 1.5 days still stand, so only the date can fail
  // the last check.
  play(10, 0, 0);
  store->setObject(kRatingFirstUseDateKey, 1e12);  // from the future: counts as today
  EXPECT_FALSE(prompt->ratingConditionsHaveBeenMet());
}
