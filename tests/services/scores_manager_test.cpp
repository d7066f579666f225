// The high score: the protected stored form and its repairs, raising it, the delegates, and the
// report to the leaderboard.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/xtea.h"
#include "platform/settings/json_settings_store.h"
#include "services/build_settings.h"
#include "services_fixture.h"

namespace {

using Scores = ServicesTest;

// Records each notification with its value, so tests can check how often a delegate was called as
// well as what it was told.
class CountingDelegate : public TSScoresManagerDelegate {
 public:
  void hiscoreDidChange(uint32_t hiScore) override { changes.push_back(hiScore); }
  void gameCenterDidAuthenticate(bool signedIn) override { signIns.push_back(signedIn); }
  std::vector<uint32_t> changes;
  std::vector<bool> signIns;
};

// The stored words and digest, as they are in the store now.
struct StoredForm {
  TSValue words;
  std::optional<std::string> digest;
};

// Missing entries become an empty value and an empty optional, so a damaged store can be compared
// without special cases.
StoredForm storedForm(const TSSettingsStore& store) {
  return {store.objectForKey("55b7bd4").value_or(TSValue()), store.stringForKey("cd034b7cc")};
}

// The documented form of a score under the default key: XTEA of the block (0, score) and the MD5
// of its decimal text, worked out apart from the game (a reference XTEA and md5sum).
StoredForm documentedForm(uint32_t score) {
  if (score == 0) {
    return {TSValue::DictionaryType{{"v0", 0x44457f1e}, {"v1", 0xdab64354}},
            "cfcd208495d565ef66e7dff9f98764da"};
  }
  // Forms exist for 0 and 12345 alone. Another score fails the test here, and the form of 12345 is
  // still returned.
  EXPECT_EQ(score, 12345u) << "no documented form";
  return {TSValue::DictionaryType{{"v0", 0x7db0557c}, {"v1", 0x4219e86b}},
          "827ccb0eea8a706c4c34a16891f84e7b"};
}

// The enciphered words depend on the key, so tests that compare them with fixed numbers are
// skipped when a build uses a different one.
bool defaultKey() {
  const TSXteaKey key = {0x7a3c91e5u, 0x1f0b64d2u, 0xc85e2a97u, 0x36d4f0b1u};
  return kHighScoreCipherKey == key;
}

TEST_F(Scores, FirstStartWritesTheFormOfZeroAtOnce) {
  if (!defaultKey()) GTEST_SKIP() << "the build sets its own key";
  auto scores = std::make_shared<TSScoresManager>(store);
  // On an empty store initialize does more than assume zero: it writes the protected form, so
  // later starts find a valid pair of words and digest.
  scores->initialize();
  EXPECT_TRUE(scores->initialized());
  EXPECT_EQ(scores->hiScore(), 0u);
  StoredForm form = storedForm(*store);
  EXPECT_EQ(form.words, documentedForm(0).words);
  EXPECT_EQ(form.digest, documentedForm(0).digest);
  EXPECT_GE(store->synchronizeCount(), 1);
}

TEST_F(Scores, ProtectedFormRoundTripsAndHidesTheScore) {
  if (!defaultKey()) GTEST_SKIP() << "the build sets its own key";
  auto scores = std::make_shared<TSScoresManager>(store);
  // Writing and reading the stored form work without initialize, which lets this test look at the
  // encoding alone.
  scores->writeScoreToDefaults(12345);
  StoredForm form = storedForm(*store);
  EXPECT_EQ(form.words, documentedForm(12345).words);
  EXPECT_EQ(form.digest, documentedForm(12345).digest);
  EXPECT_NE(form.words["v1"], TSValue(12345)) << "the score is stored enciphered";
  EXPECT_EQ(scores->readScoreFromDefaults(), 12345u);

  // The two ends of the 32-bit range and the smallest score above zero.
  for (uint32_t score : {0u, 1u, 4294967295u}) {
    scores->writeScoreToDefaults(score);
    EXPECT_EQ(scores->readScoreFromDefaults(), score);
  }
}

TEST_F(Scores, EveryEditOfTheStoredFormIsRepairedToZero) {
  if (!defaultKey()) GTEST_SKIP() << "the build sets its own key";
  // Works on a copy of the dictionary and returns it as a new value; the stored form passed in
  // stays unchanged.
  auto addTo = [](TSValue words, const char* key, int64_t delta) {
    auto dictionary = words.dictionaryValue();
    dictionary[key] = dictionary[key].integerValue() + delta;
    return TSValue(dictionary);
  };
  auto without = [](TSValue words, const char* key) {
    auto dictionary = words.dictionaryValue();
    dictionary.erase(key);
    return TSValue(dictionary);
  };
  struct Edit {
    const char* what;
    std::function<void(TSMemorySettingsStore&, const StoredForm&)> apply;
  };
  // Each edit spoils one half of the pair, words or digest, and leaves the other as written for
  // 12345. A mismatch between the halves, a wrong kind and a missing entry must all be noticed.
  std::vector<Edit> edits{
      {"first word changed",
       [&](auto& s, const auto& f) { s.setObject("55b7bd4", addTo(f.words, "v0", 1)); }},
      {"second word changed",
       [&](auto& s, const auto& f) { s.setObject("55b7bd4", addTo(f.words, "v1", -1)); }},
      {"second word missing",
       [&](auto& s, const auto& f) { s.setObject("55b7bd4", without(f.words, "v1")); }},
      {"word of another kind",
       [&](auto& s, const auto& f) {
         auto d = f.words.dictionaryValue();
         // The text of the true score, in place of a number.
         d["v1"] = "12345";
         s.setObject("55b7bd4", d);
       }},
      {"words not a dictionary", [](auto& s, const auto&) { s.setObject("55b7bd4", 12345); }},
      {"words missing", [](auto& s, const auto&) { s.removeObjectForKey("55b7bd4"); }},
      {"digest of another score",  // MD5 of "99999"
       [](auto& s, const auto&) { s.setObject("cd034b7cc", "d34059729e383f7c477a5fa7b00dcba7"); }},
      {"digest in capitals",
       [](auto& s, const auto&) { s.setObject("cd034b7cc", "821FA12F3280804387388A493A0CE103"); }},
      {"digest missing", [](auto& s, const auto&) { s.removeObjectForKey("cd034b7cc"); }},
      {"digest of another kind", [](auto& s, const auto&) { s.setObject("cd034b7cc", 7); }},
  };
  StoredForm zero = documentedForm(0);
  for (const Edit& edit : edits) {
    // The fixture is set up again by hand for each edit, since all ten run inside one test.
    SetUp();
    auto scores = std::make_shared<TSScoresManager>(store);
    // A valid score other than zero comes first, so the zero found after initialize can only come
    // from the repair.
    scores->writeScoreToDefaults(12345);
    edit.apply(*store, storedForm(*store));
    scores->initialize();
    EXPECT_EQ(scores->hiScore(), 0u) << edit.what;
    StoredForm repaired = storedForm(*store);
    // The store itself has to hold the form of zero again, not just the score in memory.
    EXPECT_EQ(repaired.words, zero.words) << edit.what;
    EXPECT_EQ(repaired.digest, zero.digest) << edit.what;
  }
}

TEST_F(Scores, OnlyAStrictlyHigherScoreRaisesAndNotifiesOnce) {
  auto scores = std::make_shared<TSScoresManager>(store);
  scores->initialize();
  auto delegate = std::make_shared<CountingDelegate>();
  scores->addDelegate(delegate);
  // Adding the same delegate twice keeps it once; otherwise each new score would be announced
  // twice.
  scores->addDelegate(delegate);
  EXPECT_EQ(scores->delegates().size(), 1u);
  // Taken after initialize, which writes on its own, so that only writes caused by saveScore would
  // change the count.
  int writes = store->synchronizeCount();

  // Only the first call raises the score. The 400 is lower, and the second 500 is equal, which
  // isn't enough.
  scores->saveScore(500);
  scores->saveScore(400);
  scores->saveScore(500);
  EXPECT_FALSE(scores->isHiscore(500));
  EXPECT_TRUE(scores->isHiscore(501));
  EXPECT_EQ(scores->hiScore(), 500u);
  EXPECT_EQ(delegate->changes, std::vector<uint32_t>{500});
  EXPECT_EQ(store->synchronizeCount(), writes) << "raising the score writes nothing";

  scores->removeDelegate(delegate);
  scores->saveScore(900);
  EXPECT_EQ(delegate->changes.size(), 1u);
}

TEST_F(Scores, SynchronizeStoresAndReportsResetStoresZeroWithoutReport) {
  auto service = std::make_shared<RecordingOnlineService>();
  auto scores = std::make_shared<TSScoresManager>(store);
  scores->setOnlineService(service);
  scores->initialize();
  auto delegate = std::make_shared<CountingDelegate>();
  scores->addDelegate(delegate);

  scores->saveScore(3000);
  // Does both jobs at once: the protected form goes to the store and the score to the leaderboard.
  scores->synchronize();
  EXPECT_EQ(scores->readScoreFromDefaults(), 3000u);
  ASSERT_EQ(service->scores.size(), 1u);
  EXPECT_EQ(service->scores[0].leaderboardID, "TS_HIGHSCORE");
  EXPECT_EQ(service->scores[0].value, 3000);

  scores->reset();
  EXPECT_EQ(scores->hiScore(), 0u);
  EXPECT_EQ(scores->readScoreFromDefaults(), 0u);
  // Delegates hear of the reset as a change to 0, while the service still has just the one score.
  EXPECT_EQ(delegate->changes, (std::vector<uint32_t>{3000, 0}));
  EXPECT_EQ(service->scores.size(), 1u);
}

TEST_F(Scores, SignInReportsReachEveryDelegate) {
  auto service = std::make_shared<RecordingOnlineService>();
  auto scores = std::make_shared<TSScoresManager>(store);
  scores->setOnlineService(service);
  auto delegate = std::make_shared<CountingDelegate>();
  scores->addDelegate(delegate);
  // initialize hands the service its sign-in handler, which the test then calls directly with each
  // kind of answer.
  scores->initialize();
  ASSERT_TRUE(service->handler_);

  auto screen = std::make_shared<TSSignInScreen>([](std::optional<std::string>) {});
  // A screen to show and an error both count as not signed in. Only an answer with neither of them
  // reports true.
  service->handler_(screen, std::nullopt);
  service->handler_(nullptr, TSServiceError{TSServiceErrorUnknown, "offline"});
  service->handler_(nullptr, std::nullopt);
  EXPECT_EQ(delegate->signIns, (std::vector<bool>{false, false, true}));
}

// The friends' scores are awaited on the queue their service answers on, which need not be the
// program's: a game's own service on a queue of its own answers there.
TEST_F(Scores, FriendScoresAreAwaitedOnTheServicesOwnQueue) {
  // Posts its answer on a queue of its own. If friendScores ran the program's queue instead, the
  // answer would never be delivered and the list would come back empty after the timeout.
  class OwnQueueService : public RecordingOnlineService {
   public:
    TSMainQueue& answerQueue() const override { return queue; }
    void loadFriendScores(const std::string& board, ScoresCompletion completion) override {
      // The board and the completion are captured by value, as the task runs after this call has
      // returned.
      queue.post([board, completion] {
        TSLeaderboardPage page;
        for (const char* player : {"me", "ann"}) {
          TSLeaderboardScore score;
          score.leaderboardID = board;
          score.playerID = player;
          page.scores.push_back(score);
        }
        completion(page, std::nullopt);
      });
    }
    // Mutable because answerQueue is const and still hands out a queue that can be changed.
    mutable TSMainQueue queue;
  };
  auto service = std::make_shared<OwnQueueService>();
  auto scores = std::make_shared<TSScoresManager>(store);
  scores->setOnlineService(service);
  scores->initialize();
  scores->setFriendScoresTimeout(2);
  const auto friends = scores->friendScores();
  // Two scores are sent and one is left, as the player's own entry "me" is taken out.
  ASSERT_EQ(friends.size(), 1u) << "the answer came on the service's queue";
  EXPECT_EQ(friends[0].playerID, "ann");
}

TEST_F(Scores, HighScoreSurvivesARestartThroughTheSettingsFile) {
  auto folder =
      std::filesystem::temp_directory_path() / ("tessilo-scores-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  auto file = folder / "settings.json";

  auto scores = std::make_shared<TSScoresManager>(std::make_shared<TSJsonSettingsStore>(file));
  scores->initialize();
  scores->saveScore(77777);
  // saveScore changes only the value in memory, so without this call the second manager would find
  // no 77777 in the file.
  scores->synchronize();

  // A new store over the same file shares nothing in memory with the first, so the score can only
  // have come from disk.
  auto restarted = std::make_shared<TSScoresManager>(std::make_shared<TSJsonSettingsStore>(file));
  restarted->initialize();
  EXPECT_EQ(restarted->hiScore(), 77777u);
  std::filesystem::remove_all(folder);
}

}  // namespace
