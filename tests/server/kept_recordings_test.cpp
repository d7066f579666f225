// Watching the best: the server keeps the recordings of a board's top entries, serves them
// gzipped with an entity tag to anyone, and lets go of one whose entry falls out of the top.
// A downloaded recording replays, with the game's own scene, to the score on the board.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>

#include "engine/main_queue.h"
#include "online/service_protocol.h"
#include "platform/gameservice/headless_service_ui.h"
#include "platform/gameservice/network_game_service.h"
#include "replay/verify.h"
#include "server/kept_recordings.h"
#include "tests/server/backend_fixture.h"
#include "tests/server/sim_output.h"

using nlohmann::json;

namespace {

// The board of the day that SetUp pins with --day 2026-12-31. The two dates must change together,
// or games played with --daily would land on another board than the one read here.
constexpr const char* kBoard = "TS_DAILY_20261231";

// Status stays 0 when no answer came at all, so a lost connection fails every status check instead
// of passing for a refusal.
struct Download {
  int status = 0;
  std::string body, etag, encoding;
};

// Sends no credentials, so each 200 here also shows that a recording can be read without signing
// in. An empty etag leaves If-None-Match out, which makes the request unconditional.
Download download(int port, const std::string& playerID, bool gzip, const std::string& etag = "",
                  const std::string& board = kBoard) {
  httplib::Client client("127.0.0.1", port);
  // The body must stay as it was sent: the tests unzip it themselves and compare it with the plain
  // answer.
  client.set_decompress(false);
  httplib::Headers headers;
  if (gzip) headers.emplace("Accept-Encoding", "gzip");
  if (!etag.empty()) headers.emplace("If-None-Match", etag);
  auto r = client.Get(
      (std::string("/v1/leaderboards/") + board + "/recordings/" + playerID).c_str(), headers);
  if (!r) return {};
  return {r->status, r->body, r->get_header_value("ETag"), r->get_header_value("Content-Encoding")};
}

// On both backends: keeping and pruning are statements of their own.
class KeptRecordings : public BackendTest {
 protected:
  // A skip returns from here with server_ still null; gtest then leaves the test body out, so
  // nothing dereferences it.
  void SetUp() override {
    const std::string db = database();
    if (db == "unavailable") GTEST_SKIP() << "PostgreSQL is not installed";
    const auto secret = folder_.path() / "daily.secret";
    // The temporary stream closes at the end of this statement, so the secret is on disk before
    // the server is started with its path.
    std::ofstream(secret) << "a secret of this server only, not built in\n";
    // The top two keep their games, so a third player pushes one out.
    server_ = std::make_unique<TSTestServer>(
        folder_.path() / "server", db, 0,
        std::vector<std::string>{"--daily-secret-file", secret.string(), "--day", "2026-12-31",
                                 "--kept-top", "2"});
    ASSERT_TRUE(server_->running()) << server_->log();
  }
  struct Played {
    std::string playerID;
    int64_t score = 0;
  };
  // Plays one bot game as a signed-in player and takes the ID and best score from the first
  // "service" event of its output. With no such event, at(0) throws and the test fails here.
  Played play(const std::string& player, const std::string& botSeed, bool daily = true) {
    std::vector<std::string> more = {"--seed", botSeed};
    if (daily) more.push_back("--daily");
    const std::string out = TSPlaySignedIn(server_->url(), folder_.path(), player, more);
    const json service = TSSimEvents(out, "service").at(0);
    return {service["player"], service["best"]};
  }
  std::unique_ptr<TSTestServer> server_;
};

TEST_P(KeptRecordings, TheTopsGamesAreServedGzippedAndReplayAndOneThatFallsOutIsPruned) {
  // A braced list is evaluated left to right, so Cy's game is over before Ana's begins.
  std::vector<Played> played = {play("Cy", "4"), play("Ana", "3")};
  for (const Played& p : played) {
    Download d = download(server_->port(), p.playerID, true);
    ASSERT_EQ(d.status, 200);
    EXPECT_EQ(d.encoding, "gzip");
    // The limit of 1 << 24 allows 16 MiB of unzipped recording; a longer one would come back empty
    // and fail the next check.
    auto plain = TSGunzip(d.body, 1 << 24);
    ASSERT_TRUE(plain) << "gzip bytes";
    // The game's own scene plays it to the score on the board.
    const TSReplayVerdict replay = TSVerifyRecording(*plain);
    EXPECT_TRUE(replay.ok) << replay.reason;
    EXPECT_EQ(replay.finalScore, p.score);
    // Unchanged, it costs a 304; a client without gzip gets the plain bytes.
    EXPECT_EQ(download(server_->port(), p.playerID, true, d.etag).status, 304);
    EXPECT_EQ(download(server_->port(), p.playerID, false).body, *plain);
  }

  // A third game that beats the lower of the two pushes its recording out.
  const Played last = play("Bo", "11");
  played.push_back(last);
  // Highest first, so index 2 is the entry outside the two that --kept-top allows.
  std::sort(played.begin(), played.end(), [](auto& a, auto& b) { return a.score > b.score; });
  // If the last game were the lowest, it would push nothing out and the pruning would go untested,
  // so the test stops and asks for other seeds.
  ASSERT_NE(played[2].playerID, last.playerID)
      << "the bots' scores of the day: " << played[0].score << " " << played[1].score << " "
      << played[2].score << " (choose seeds whose last game is not the lowest)";
  TSTestClient reader(server_->port());
  ASSERT_TRUE(reader.signIn("Reader"));
  const json top = reader.get(std::string("/v1/leaderboards/") + kBoard + "/top").body;
  // Only the recording is pruned: all three scores stay on the board.
  ASSERT_EQ(top["scores"].size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const std::string id = top["scores"][i]["playerID"];
    // The watch flag must agree with what the download answers: true and 200 for places 0 and 1,
    // false and 404 for place 2.
    EXPECT_EQ(top["scores"][i]["watch"], i < 2) << i;
    EXPECT_EQ(download(server_->port(), id, true).status, i < 2 ? 200 : 404) << i;
  }
}

// The server still runs with --kept-top 2, so with three players at least one recording is served
// from beyond that limit.
TEST_P(KeptRecordings, TheClassicBoardKeepsEveryPlayersOwnBestBeyondItsTop) {
  const std::vector<Played> played = {play("Cy", "4", false), play("Ana", "3", false),
                                      play("Bo", "11", false)};
  for (const Played& p : played) {
    Download d = download(server_->port(), p.playerID, true, "", "TS_HIGHSCORE");
    EXPECT_EQ(d.status, 200) << p.score;
  }
  EXPECT_EQ(download(server_->port(), "Pnobody", true, "", "TS_HIGHSCORE").status, 404);
  // This player does have a recording on the classic board, so the 404 can only come from the
  // board's name.
  EXPECT_EQ(download(server_->port(), played[0].playerID, true, "", "TS_NOSUCH").status, 404);
}

TEST_P(KeptRecordings, TheGamesClientDownloadsAGameOnceAndAsksByItsTagAfterwards) {
  const Played ana = play("Ana", "3");
  // A data folder apart from folder_, which play() uses, so this client shares no stored account
  // or download with Ana's game.
  TSTestFolder data;
  auto answers = std::make_shared<TSMainQueue>();
  auto ui = std::make_shared<TSHeadlessServiceUI>(answers);
  auto client = TSNetworkGameService::create(server_->url(), data.path(), ui, answers);
  client->setAuthenticateHandler([ui](std::shared_ptr<TSSignInScreen> screen, auto) {
    if (screen) ui->presentSignInScreen(screen);
  });
  ASSERT_TRUE(answers->runUntil([&] { return client->isAuthenticated(); }, 15));
  std::vector<std::string> got;
  for (int i = 0; i < 2; ++i) {
    bool done = false;
    client->loadKeptRecording(kBoard, ana.playerID,
                              [&](std::string bytes, std::optional<TSServiceError> error) {
                                // The message is streamed only when the check fails, so an empty
                                // error is never dereferenced.
                                EXPECT_FALSE(error) << error->message;
                                got.push_back(std::move(bytes));
                                done = true;
                              });
    // The callback holds references to this round's locals, so the round must not go on before it
    // has run.
    ASSERT_TRUE(answers->runUntil([&] { return done; }, 15));
  }
  ASSERT_EQ(got.size(), 2u);
  // A 304 carries no body, so the second result has to come from the copy the client kept.
  EXPECT_EQ(got[0], got[1]);
  EXPECT_EQ(TSVerifyRecording(got[1]).finalScore, ana.score);
  const std::string route =
      std::string("GET /v1/leaderboards/") + kBoard + "/recordings/" + ana.playerID;
  // The status is part of the searched text, since the route alone would match either request.
  EXPECT_NE(server_->log().find(route + " 200"), std::string::npos);
  EXPECT_NE(server_->log().find(route + " 304"), std::string::npos) << "the second asks by tag";
}

INSTANTIATE_TEST_SUITE_P(Backends, KeptRecordings,
                         testing::Values(TSBackend::SQLite, TSBackend::PostgreSQL), backendName);

TEST(WatchLink, IsThePagePlayingTheEntryAndReadsBackOnlyAsBoardAndPlayer) {
  EXPECT_EQ(TSWatchLink("https://play.example.org/", "TS_DAILY_20261231", "P12ab"),
            "https://play.example.org/index.html?watch=TS_DAILY_20261231/P12ab");
  EXPECT_EQ(TSParseWatchValue("TS_HIGHSCORE/P12ab"),
            (std::pair<std::string, std::string>{"TS_HIGHSCORE", "P12ab"}));
  // In turn: no slash, no player, no board, a lower-case board, a third part, a parent path and a
  // space.
  for (const char* bad : {"TS_HIGHSCORE", "TS_HIGHSCORE/", "/P1", "ts_highscore/P1",
                          "TS_HIGHSCORE/P1/x", "TS_HIGHSCORE/../P1", "TS_HIGHSCORE/P 1"})
    EXPECT_EQ(TSParseWatchValue(bad), std::nullopt) << bad;
}

TEST(Gzip, RoundTripsAndRefusesWhatIsNotGzipOrTooLong) {
  const std::string bytes(100000, 'x');
  const std::string packed = TSGzip(bytes);
  ASSERT_GE(packed.size(), 2u);
  EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x1f);
  EXPECT_EQ(TSGunzip(packed, bytes.size()), bytes);
  // The limit is inclusive: 100000 bytes pass a limit of 100000, but 99999 gives nothing at all,
  // not a shortened text.
  EXPECT_EQ(TSGunzip(packed, bytes.size() - 1), std::nullopt) << "a bomb is cut off";
  EXPECT_EQ(TSGunzip("not gzip at all", 1000), std::nullopt);
  // A stream that breaks off halfway is refused too, even though its header is valid and the limit
  // is large enough.
  EXPECT_EQ(TSGunzip(packed.substr(0, packed.size() / 2), bytes.size()), std::nullopt);
}

}  // namespace
