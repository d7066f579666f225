// The daily board against a real server on loopback: the simulator plays a day's game, which the
// server verifies as that day's and ranks on that day's board alone; every player of a day gets
// the same figures; only the first try of a day counts; days not begun or past a week are not
// served, and a week-old board is removed.
#include <gtest/gtest.h>
#include <httplib.h>

#include <functional>
#include <utility>

#include "online/daily_day.h"
#include "platform/gameservice/service_client_state.h"
#include "replay/recording.h"
#include "replay/verify.h"
#include "server/daily_board.h"
#include "tests/server/backend_fixture.h"
#include "tests/server/sim_output.h"

using nlohmann::json;

namespace {

constexpr const char* kToday = "2026-12-31";
constexpr const char* kBoard = "TS_DAILY_20261231";

std::vector<std::string> dailyServer(const std::filesystem::path& secret, const char* today) {
  return {"--daily-secret-file", secret.string(), "--day", today};
}

// On both backends: the first-try rule and the week's pruning are statements of their own.
class DailyBoard : public BackendTest {
 protected:
  void SetUp() override {
    database_ = database();
    if (database_ == "unavailable") GTEST_SKIP() << "PostgreSQL is not installed";
    secret_ = folder_.path() / "daily.secret";
    std::ofstream(secret_) << "a secret of this server only, not built in\n";
    start(kToday);
  }
  // A server (again) on the test's database, its day `today`.
  void start(const char* today) {
    server_.reset();
    server_ = std::make_unique<TSTestServer>(folder_.path() / "server", database_, 0,
                                             dailyServer(secret_, today));
    ASSERT_TRUE(server_->running()) << server_->log();
  }
  // One try of a player (its data folder keeps its account): the simulator's output.
  std::string play(const std::string& player, const std::string& botSeed,
                   const std::string& day = kToday) {
    return TSPlaySignedIn(server_->url(), folder_.path(), player, {"--day", day, "--seed", botSeed},
                          "try" + botSeed + ".rec");
  }
  TSTestClient reader() {
    TSTestClient c(server_->port());
    EXPECT_TRUE(c.signIn("Reader"));
    return c;
  }
  std::string database_;
  std::filesystem::path secret_;
  std::unique_ptr<TSTestServer> server_;
};

TEST_P(DailyBoard, ADayIsPlayedVerifiedAndRankedOnItsOwnBoardWithTheSameFiguresForAll) {
  const std::string ana = play("Ana", "3");
  const std::string bo = play("Bo", "11");
  for (const std::string* out : {&ana, &bo}) {
    const json service = TSSimEvents(*out, "service").at(0);
    EXPECT_EQ(service["leaderboard"], kBoard);
    EXPECT_EQ(service["best"], TSSimEvents(*out, "end").at(0)["score"]) << *out;
    EXPECT_GE(service["rank"].get<int>(), 1);
    EXPECT_EQ(service["outbox"], 0);
  }
  // One day, one game: the same seed and the same first figures, played differently.
  const auto anaSpawns = TSSimEvents(ana, "spawn"), boSpawns = TSSimEvents(bo, "spawn");
  ASSERT_GE(anaSpawns.size(), 3u);
  ASSERT_GE(boSpawns.size(), 3u);
  EXPECT_EQ(TSSimEvents(ana, "start").at(0)["seed"], TSSimEvents(bo, "start").at(0)["seed"]);
  for (size_t i = 0; i < 3; ++i) {
    json a = anaSpawns[i], b = boSpawns[i];
    for (json* s : {&a, &b}) s->erase("t"), s->erase("frame");
    EXPECT_EQ(a, b) << i;
  }
  EXPECT_NE(TSSimEvents(ana, "end").at(0)["turn"], TSSimEvents(bo, "end").at(0)["turn"]);

  TSTestClient r = reader();
  TSTestAnswer day = r.get(std::string("/v1/leaderboards/") + kBoard + "/top");
  EXPECT_EQ(day.status, 200);
  EXPECT_EQ(day.body["entries"], 2);
  // Not the next day's board (it has not begun) and not the classic one.
  EXPECT_EQ(r.get("/v1/leaderboards/TS_DAILY_20270101/top").status, 404);
  EXPECT_EQ(r.get("/v1/leaderboards/TS_HIGHSCORE/top").body["entries"], 0);
  EXPECT_NE(server_->log().find(std::string("POST /v1/leaderboards/") + kBoard + "/scores 201"),
            std::string::npos);
}

TEST_P(DailyBoard, OnlyTheFirstTryOfTheDayCounts) {
  const json first = TSSimEvents(play("Ana", "3"), "end").at(0);
  const std::string again = play("Ana", "4");
  const json second = TSSimEvents(again, "end").at(0);
  ASSERT_NE(first["score"], second["score"]);  // another game, to tell them apart
  EXPECT_EQ(TSSimEvents(again, "service").at(0)["best"], first["score"]) << again;
  TSTestClient r = reader();
  TSTestAnswer top = r.get(std::string("/v1/leaderboards/") + kBoard + "/top");
  ASSERT_EQ(top.body["scores"].size(), 1u);
  EXPECT_EQ(top.body["scores"][0]["value"], first["score"]);

  // Ana's later try is on no board, so it is nobody's there: another player who sends it
  // first keeps it. Her first try is on the board as hers and is refused to anyone else.
  const std::string scores = std::string("/v1/leaderboards/") + kBoard + "/scores";
  const auto tryOf = [&](const char* seed, const json& end) {
    return json{{"value", end["score"]},
                {"recording", TSBase64(TSReadFileBytes(folder_.path() / "Ana" /
                                                       (std::string("try") + seed + ".rec")))}};
  };
  TSTestAnswer taken = r.post(scores, tryOf("3", first));
  EXPECT_EQ(taken.status, 409) << taken.body.dump();
  TSTestAnswer counted = r.post(scores, tryOf("4", second));
  EXPECT_EQ(counted.status, 201) << counted.body.dump();
  EXPECT_EQ(counted.body["counted"], true);
  TSTestAnswer later = r.post(scores, tryOf("4", second));
  EXPECT_EQ(later.status, 201) << "its own game again: " << later.body.dump();
  EXPECT_EQ(later.body["counted"], false);
}

TEST_P(DailyBoard, AnotherPlayersKeptGameOfTheDayIsRefusedHoweverItIsWritten) {
  const std::string anaOut = play("Ana", "3");
  const std::string ana = TSSimEvents(anaOut, "service").at(0)["player"];
  const int64_t score = TSSimEvents(anaOut, "end").at(0)["score"];
  httplib::Client http("127.0.0.1", server_->port());
  auto kept = http.Get(std::string("/v1/leaderboards/") + kBoard + "/recordings/" + ana);
  ASSERT_TRUE(kept && kept->status == 200) << "Ana's game is kept to watch";

  // The same game in another file, which replays to its score: another build's name, frames
  // one at a time, no checkpoints.
  TSRecording recording = *TSReadRecording(kept->body).recording;
  auto& segment = recording.segments.at(0);
  segment.header.build = "tessilo 0000000";
  std::vector<TSRecordingEvent> inputs;
  for (const TSRecordingEvent& e : segment.events) {
    if (e.kind == TSRecordingEvent::Checkpoint) continue;
    if (e.kind != TSRecordingEvent::Frame) {
      inputs.push_back(e);
      continue;
    }
    for (uint64_t i = 0; i < e.count; ++i) {
      TSRecordingEvent one = e;
      one.ticks = e.ticks + static_cast<int64_t>(i) * e.step;
      one.count = 1;
      inputs.push_back(one);
    }
  }
  segment.events = inputs;
  const std::string rewritten = TSEncodeRecording(recording);
  ASSERT_NE(rewritten, kept->body);
  const TSReplayVerdict replay = TSVerifyRecording(rewritten);
  ASSERT_TRUE(replay.ok) << replay.reason;
  ASSERT_EQ(replay.finalScore, score);

  TSTestClient bo(server_->port());
  ASSERT_TRUE(bo.signIn("Bo"));
  const std::string scores = std::string("/v1/leaderboards/") + kBoard + "/scores";
  for (const std::string* bytes : {&std::as_const(kept->body), &rewritten}) {
    TSTestAnswer refused = bo.post(scores, {{"value", score}, {"recording", TSBase64(*bytes)}});
    EXPECT_EQ(refused.status, 409) << refused.body.dump();
    EXPECT_NE(refused.body.value("error", "").find("another player's"), std::string::npos)
        << refused.body.dump();
  }
  EXPECT_EQ(bo.get(std::string("/v1/leaderboards/") + kBoard + "/top").body["entries"], 1);

  // The refusals spent nothing: Bo's own first try, played by the simulator on his account,
  // counts.
  TSServiceClientState account;
  account.serviceURL = server_->url();
  account.playerID = bo.playerID();
  account.token = bo.token();
  account.alias = "Bo";
  std::filesystem::create_directories(folder_.path() / "Bo");
  ASSERT_TRUE(account.save(folder_.path() / "Bo" / kTSServiceClientFileName));
  const std::string boOut = play("Bo", "11");
  const json own = TSSimEvents(boOut, "service").at(0);
  EXPECT_EQ(own["player"], bo.playerID()) << boOut;
  EXPECT_EQ(own["best"], TSSimEvents(boOut, "end").at(0)["score"]) << boOut;
  EXPECT_EQ(bo.get(std::string("/v1/leaderboards/") + kBoard + "/top").body["entries"], 2);
}

TEST_P(DailyBoard, SeedsAreServedForDaysBegunAndKeptAndGamesOfOtherDaysAreRefused) {
  TSTestClient r = reader();
  TSTestAnswer today = r.get("/v1/daily");
  ASSERT_EQ(today.status, 200);
  EXPECT_EQ(today.body["day"], "20261231");
  EXPECT_EQ(today.body["leaderboard"], kBoard);
  EXPECT_EQ(today.body["open"], true);
  const std::string seed = today.body["seed"];
  EXPECT_EQ(r.get("/v1/daily/20261231").body["seed"], seed);

  struct Case {
    const char* day;
    int status;
    bool open;
  };
  for (const Case& c : {Case{"20261230", 200, true},      // yesterday: a game across midnight
                        Case{"20261224", 200, false},     // a week ago: read only
                        Case{"20261223", 404, false},     // older: gone
                        Case{"20270101", 404, false}}) {  // not begun: unknown
    TSTestAnswer a = r.get(std::string("/v1/daily/") + c.day);
    EXPECT_EQ(a.status, c.status) << c.day;
    if (a.status != 200) continue;
    EXPECT_EQ(a.body["open"], c.open) << c.day;
    EXPECT_NE(a.body["seed"], seed) << c.day;
  }

  // A game of another seed is not the day's, whatever its score.
  std::string out;
  const auto file = folder_.path() / "classic.rec";
  ASSERT_EQ(TSRun({TESSILO_SIM, "--autoplay", "1", "--seed", "5", "--record", file.string()}, &out),
            0);
  const json game{{"value", TSSimEvents(out, "end").at(0)["score"]},
                  {"recording", TSBase64(TSReadFileBytes(file))}};
  const std::string scores = std::string("/v1/leaderboards/") + kBoard + "/scores";
  TSTestAnswer refused = r.post(scores, game);
  EXPECT_EQ(refused.status, 422);
  EXPECT_NE(refused.body["error"].get<std::string>().find("not that day's game"),
            std::string::npos);
  EXPECT_EQ(r.post(scores, {{"value", 10}}).status, 422);  // a daily score needs its game
  EXPECT_EQ(r.post("/v1/leaderboards/TS_DAILY_20261224/scores", game).status, 403);

  // Another server's secret gives other seeds; a server without one has no daily board.
  std::ofstream(secret_) << "another server's secret, just as long\n";
  start(kToday);
  EXPECT_NE(reader().get("/v1/daily").body["seed"], seed);
  server_ =
      std::make_unique<TSTestServer>(folder_.path() / "bare", "", 0, std::vector<std::string>{});
  EXPECT_EQ(reader().get("/v1/daily").status, 404);
}

TEST_P(DailyBoard, ABoardIsRemovedOnceItIsMoreThanAWeekOld) {
  play("Ana", "3");
  start("2027-01-07");  // a week on: still read
  EXPECT_EQ(reader().get(std::string("/v1/leaderboards/") + kBoard + "/top").body["entries"], 1);
  start("2027-01-08");
  EXPECT_EQ(reader().get("/v1/daily").status, 200);
  start(kToday);  // back on the day: its scores are gone
  EXPECT_EQ(reader().get(std::string("/v1/leaderboards/") + kBoard + "/top").body["entries"], 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, DailyBoard,
                         testing::Values(TSBackend::SQLite, TSBackend::PostgreSQL), backendName);

TEST(DailyDay, DaysReadAndWriteAsTheCalendarHasThem) {
  struct Case {
    const char* text;
    std::optional<TSDayNumber> day;
  };
  for (const Case& c :
       {Case{"1970-01-01", 0}, Case{"19700102", 1}, Case{"2026-12-31", 20818},
        Case{"2024-02-29", 19782}, Case{"2026-02-29", std::nullopt},
        Case{"2026-13-01", std::nullopt}, Case{"2026/12/31", std::nullopt},
        Case{"2026-1-31", std::nullopt}, Case{"", std::nullopt}, Case{"+0261231", std::nullopt}}) {
    EXPECT_EQ(TSParseDay(c.text), c.day) << c.text;
    if (c.day) {
      EXPECT_EQ(TSParseDay(TSDayDigits(*c.day)), c.day) << c.text;
    }
  }
  EXPECT_EQ(TSDayOfTime(86399), 0);
  EXPECT_EQ(TSDayOfTime(-1), -1);
  EXPECT_EQ(TSDailyBoardID(20818), "TS_DAILY_20261231");
  EXPECT_EQ(TSDailyBoardDay("TS_DAILY_20261231"), 20818);
  for (const char* other : {"TS_HIGHSCORE", "TS_DAILY_2026123", "TS_DAILY_20261232", "TS_DAILY_"})
    EXPECT_EQ(TSDailyBoardDay(other), std::nullopt) << other;
}

// One game is one digest however its file puts it; a change to what the scene was fed is
// another game.
TEST(DailyGameDigest, FollowsTheInputsAndNotHowTheyAreWritten) {
  using E = TSRecordingEvent;
  const auto event = [](E::Kind kind) {
    E e;
    e.kind = kind;
    return e;
  };
  const auto frames = [](int64_t ticks, uint64_t count, int64_t step) {
    E e;
    e.ticks = ticks, e.count = count, e.step = step;
    return e;
  };
  const auto touch = [&](E::Kind kind, float x, float y) {
    E e = event(kind);
    e.point = {x, y};
    return e;
  };
  E clock = event(E::TapClock), checkpoint = event(E::Checkpoint);
  clock.value = 1001.25;
  checkpoint.turn = 1, checkpoint.score = 30;
  TSRecordingSegment game;
  game.header.build = "tessilo-sim 1234567";
  game.header.seed = 99;
  game.events = {frames(20, 10, 20),
                 touch(E::TouchDown, 40.5f, 100),
                 frames(220, 3, 20),
                 touch(E::TouchMove, 80.0625f, 100),
                 touch(E::TouchUp, 80, 100),
                 frames(280, 30, 20),
                 checkpoint,
                 clock,
                 frames(880, 5, 21)};
  const std::string digest = TSDailyGameDigest(game);
  EXPECT_EQ(digest.size(), 64u);

  const auto changed = [&game](const std::function<void(TSRecordingSegment&)>& change) {
    TSRecordingSegment other = game;
    change(other);
    return TSDailyGameDigest(other);
  };
  // Written otherwise: another build's name, runs split and joined, no checkpoint, a save and
  // the end added, read back through the file format.
  EXPECT_EQ(changed([](auto& g) { g.header.build = "tessilo 0000000"; }), digest);
  EXPECT_EQ(changed([&](auto& g) {
              g.events[0] = frames(20, 4, 20);
              g.events.insert(g.events.begin() + 1, frames(100, 6, 20));
            }),
            digest);
  EXPECT_EQ(changed([&](auto& g) {
              g.events[5] = frames(280, 1, 20);
              g.events[6] = frames(300, 29, 20);  // in place of the checkpoint
              g.events.push_back(event(E::Save));
              g.events.push_back(event(E::GameOver));
            }),
            digest);
  TSRecording file;
  file.segments = {game};
  const auto read = TSReadRecording(TSEncodeRecording(file));
  ASSERT_TRUE(read.recording) << read.error;
  EXPECT_EQ(TSDailyGameDigest(read.recording->segments.at(0)), digest);

  // Played otherwise: a touch 1/16 point away, a frame more, another tap clock, a tablet.
  EXPECT_NE(changed([](auto& g) { g.events[3].point.x += 0.0625f; }), digest);
  EXPECT_NE(changed([](auto& g) { g.events[5].count += 1; }), digest);
  EXPECT_NE(changed([](auto& g) { g.events[8].step = 20; }), digest);
  EXPECT_NE(changed([](auto& g) { g.events[7].value += 0.5; }), digest);
  EXPECT_NE(changed([](auto& g) { g.header.tablet = true; }), digest);
  EXPECT_NE(changed([](auto& g) { g.events.erase(g.events.begin() + 4); }), digest);
}

}  // namespace
