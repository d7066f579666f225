// The simulator as a player of a real server: it signs in, plays a game with the bot, submits it
// with its recording, which the server replays, and sees its rank; two players become friends
// and the challenged one sees the challenge alert; an edited recording is refused.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <latch>
#include <set>
#include <sstream>
#include <thread>

#include "online/base64.h"
#include "replay/recording.h"
#include "tests/server/backend_fixture.h"
#include "tests/server/sim_output.h"
#include "tests/server/test_processes.h"

using nlohmann::json;

namespace {

// Plays games with the simulator as a child process and checks its output against the server's
// answers. play gives a player a folder by name, which later runs of that name share, and events
// picks lines of one kind from what a run printed. The refusal and busy tests first record a game
// without a server and post it through TSTestClient, so that value and recording can be changed
// apart.
constexpr const char* kScores = "/v1/leaderboards/TS_HIGHSCORE/scores";

// The lines of the simulator's output that have this event.
std::vector<json> events(const std::string& output, const std::string& event) {
  // Parsing without exceptions turns a line that is not JSON into a discarded value, which is no
  // object and so is passed over; matches keep the order of the output.
  std::vector<json> found;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    json j = json::parse(line, nullptr, false);
    if (j.is_object() && j.value("event", "") == event) found.push_back(j);
  }
  return found;
}

std::string readBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A game of the simulator's bot and its recording.
struct RecordedGame {
  int64_t score = 0;
  std::string recording;  // base64
  std::string bytes;
};

// The bot's games `first`, `first` + 1, ... of a player, played offline.
std::vector<RecordedGame> recordGames(const std::filesystem::path& folder,
                                      const std::string& playerID, uint32_t first = 1,
                                      uint32_t count = 1) {
  std::string out;
  const auto file = folder / (playerID + "-" + std::to_string(first) + ".rec");
  EXPECT_EQ(TSRun({TESSILO_SIM, "--autoplay", std::to_string(count), "--player-game",
                   playerID + ":" + std::to_string(first), "--record", file.string()},
                  &out),
            0)
      << out;
  std::vector<RecordedGame> games;
  const auto ends = events(out, "end");
  for (uint32_t k = 1; k <= count && k <= ends.size(); ++k) {
    const auto path = k == 1 ? file.string() : file.string() + "." + std::to_string(k);
    const std::string bytes = readBytes(path);
    games.push_back({ends[k - 1]["score"], TSEncodeBase64(bytes), bytes});
  }
  return games;
}

RecordedGame recordGame(const std::filesystem::path& folder, const std::string& playerID) {
  auto games = recordGames(folder, playerID);
  return games.empty() ? RecordedGame{} : games.front();
}

class EndToEnd : public testing::Test {
 protected:
  void SetUp() override {
    // Verified scores only: no --accept-unverified.
    server_ = std::make_unique<TSTestServer>(folder_.path() / "server", "", 0, serverOptions());
    ASSERT_TRUE(server_->running()) << server_->log();
  }
  virtual std::vector<std::string> serverOptions() const { return {}; }
  // One simulated player's run: its output.
  std::string play(const std::string& player, std::vector<std::string> extra) {
    return TSPlaySignedIn(server_->url(), folder_.path(), player, extra);
  }
  TSTestFolder folder_;
  std::unique_ptr<TSTestServer> server_;
};

TEST_F(EndToEnd, TheSimulatorSignsInPlaysSubmitsAndSeesItsRank) {
  std::string out = play("Ana", {"--seed", "3"});
  auto end = events(out, "end");
  auto service = events(out, "service");
  ASSERT_EQ(end.size(), 1u);
  ASSERT_EQ(service.size(), 1u) << out;
  EXPECT_TRUE(service[0]["signedIn"].get<bool>());
  EXPECT_EQ(service[0]["best"], end[0]["score"]);
  EXPECT_EQ(service[0]["rank"], 1);
  EXPECT_EQ(service[0]["outbox"], 0);
  EXPECT_NE(server_->log().find("POST /v1/leaderboards/TS_HIGHSCORE/scores 201"),
            std::string::npos);
}

TEST_F(EndToEnd, AnEditedRecordingOrAnInflatedScoreIsRefused) {
  TSTestClient cheat(server_->port());
  ASSERT_TRUE(cheat.signIn("Cheat"));
  const RecordedGame game = recordGame(folder_.path(), cheat.playerID());
  const int64_t score = game.score;
  const std::string recording = game.bytes;
  ASSERT_FALSE(recording.empty());

  TSTestAnswer inflated =
      cheat.post(kScores, {{"value", score + 1000}, {"recording", TSEncodeBase64(recording)}});
  EXPECT_EQ(inflated.status, 422);
  EXPECT_NE(inflated.body["error"].get<std::string>().find("does not reproduce"),
            std::string::npos);
  std::string edited = recording;
  edited[edited.size() / 2] ^= 0x5a;
  TSTestAnswer tampered =
      cheat.post(kScores, {{"value", score}, {"recording", TSEncodeBase64(edited)}});
  EXPECT_EQ(tampered.status, 422) << tampered.body.dump();
  EXPECT_EQ(cheat.post(kScores, {{"value", score}}).status, 422);  // no recording at all
  TSRecording otherPlay = *TSReadRecording(recording).recording;
  otherPlay.segments[0].header.playVersion = kTSPlayVersion + 1;
  TSTestAnswer refused = cheat.post(
      kScores, {{"value", score}, {"recording", TSEncodeBase64(TSEncodeRecording(otherPlay))}});
  EXPECT_EQ(refused.status, 422);
  EXPECT_EQ(refused.body["error"],
            "the recording does not reproduce the score: refused: the recording was made by a "
            "newer version of the game");
  EXPECT_EQ(cheat.get("/v1/leaderboards/TS_HIGHSCORE/rank").status, 404);

  // The honest submission of the same game is accepted.
  TSTestAnswer honest =
      cheat.post(kScores, {{"value", score}, {"recording", TSEncodeBase64(recording)}});
  EXPECT_EQ(honest.status, 201) << honest.body.dump();
  EXPECT_EQ(honest.body["verified"], true);
}

// A server that answers every submission 202 before its verdict: the simulator's client sends
// it again under its key until the verdict comes, and the score counts once.
class EndToEndAnswered202 : public EndToEnd {
  std::vector<std::string> serverOptions() const override { return {"--verify-wait", "0"}; }
};

TEST_F(EndToEndAnswered202, TheClientSendsAgainUntilTheVerdictAndItsScoreCountsOnce) {
  std::string out = play("Ana", {"--seed", "3"});
  auto end = events(out, "end");
  auto service = events(out, "service");
  ASSERT_EQ(service.size(), 1u) << out;
  EXPECT_EQ(service[0]["best"], end.at(0)["score"]);
  EXPECT_EQ(service[0]["rank"], 1);
  EXPECT_EQ(service[0]["outbox"], 0);
  const std::string log = server_->log();
  const std::string scores = "POST /v1/leaderboards/TS_HIGHSCORE/scores ";
  EXPECT_NE(log.find(scores + "202"), std::string::npos) << log;
  EXPECT_NE(log.find(scores + "200"), std::string::npos) << log;  // the repeat, from its receipt
  EXPECT_EQ(log.find(scores + "409"), std::string::npos) << log;
}

// A recording's seed names its player and game: another player's game is refused, a game counts
// once under any key, and games arriving out of their order (played offline) still count.
TEST_F(EndToEnd, ARecordingCountsForItsOwnPlayerAndEachGameOnce) {
  TSTestClient ana(server_->port()), bo(server_->port());
  ASSERT_TRUE(ana.signIn("Ana"));
  ASSERT_TRUE(bo.signIn("Bo"));
  const auto games = recordGames(folder_.path(), ana.playerID(), 1, 2);
  ASSERT_EQ(games.size(), 2u);
  auto submit = [](const TSTestClient& player, const RecordedGame& game, const std::string& key) {
    return player.post(kScores, {{"value", game.score}, {"recording", game.recording}}, key);
  };
  const TSTestAnswer stolen = submit(bo, games[0], "bo-game-0001");
  EXPECT_EQ(stolen.status, 422) << stolen.body.dump();
  EXPECT_NE(stolen.body["error"].get<std::string>().find("not a game of this player"),
            std::string::npos);
  std::string plain;
  const auto plainFile = folder_.path() / "plain.rec";
  ASSERT_EQ(TSRun({TESSILO_SIM, "--autoplay", "1", "--seed", "5", "--record", plainFile.string()},
                  &plain),
            0);
  EXPECT_EQ(ana.post(kScores, {{"value", events(plain, "end").at(0)["score"]},
                               {"recording", TSEncodeBase64(readBytes(plainFile))}})
                .status,
            422);

  EXPECT_EQ(submit(ana, games[1], "ana-game-0002").status, 201);
  EXPECT_EQ(submit(ana, games[0], "ana-game-0001").status, 201);  // the earlier game, sent later
  const TSTestAnswer twice = submit(ana, games[0], "ana-game-0003");
  EXPECT_EQ(twice.status, 409) << twice.body.dump();
  EXPECT_EQ(submit(ana, games[0], "ana-game-0001").status, 200);  // its own key: the first answer
  EXPECT_EQ(ana.get("/v1/leaderboards/TS_HIGHSCORE/rank").body["value"],
            std::max(games[0].score, games[1].score));
  EXPECT_EQ(bo.get("/v1/leaderboards/TS_HIGHSCORE/rank").status, 404);
}

// Two servers on one database: a game sent to both under two keys counts once. On B it waits
// behind other replays, so it is still to be verified when A has counted it: the database's own
// record of the game, not the request's first look, refuses it there.
TEST(Verification, OneGameSentToTwoServersCountsOnce) {
  TSTestPostgres* pg = sharedPostgres();
  auto redis = TSTestRedis::start();
  if (!pg || !redis) GTEST_SKIP() << "PostgreSQL or redis-server is not installed";
  static int made = 0;
  const std::string database = pg->freshDatabase("games_once" + std::to_string(++made));
  TSTestFolder folder;
  TSTestServer a(folder.path() / "a", database, 0, {"--redis", redis->url()});
  TSTestServer b(folder.path() / "b", database, 0,
                 {"--redis", redis->url(), "--verify-workers", "1", "--verify-wait", "0",
                  "--verify-budget", "0", "--player-rate", "0"});
  ASSERT_TRUE(a.running() && b.running()) << a.log() << b.log();
  TSTestClient ana(a.port()), anaOnB(b.port()), bo(b.port());
  ASSERT_TRUE(ana.signIn("Ana"));
  ASSERT_TRUE(bo.signIn("Bo"));
  anaOnB.setCredentials(ana.playerID(), ana.token());
  const RecordedGame game = recordGame(folder.path(), ana.playerID());
  const auto ahead = recordGames(folder.path(), bo.playerID(), 1, 6);
  auto post = [](const TSTestClient& player, const RecordedGame& g, const std::string& key) {
    return player.post(kScores, {{"value", g.score}, {"recording", g.recording}}, key);
  };
  for (size_t i = 0; i < ahead.size(); ++i)
    ASSERT_EQ(post(bo, ahead[i], "bo-ahead-" + std::to_string(i + 100)).status, 202);
  const TSTestAnswer queued = post(anaOnB, game, "ana-on-b-0001");
  ASSERT_EQ(queued.status, 202) << queued.body.dump();
  const TSTestAnswer counted = post(ana, game, "ana-on-a-0001");
  EXPECT_EQ(counted.status, 201) << counted.body.dump();
  TSTestAnswer verdict;
  for (int i = 0; i < 600; ++i) {
    verdict = anaOnB.get(queued.body["location"]);
    if (verdict.body.value("status", "") != "pending") break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(verdict.body["statusCode"], 409) << verdict.body.dump();
  EXPECT_EQ(anaOnB.get("/v1/leaderboards/TS_HIGHSCORE/rank").body["value"], game.score);
}

// The rules take their sizes from the game's own table, so a server installed on its own, with
// no art anywhere near it, verifies a genuine game.
TEST(Verification, AServerWithoutTheArtAcceptsAGenuineGame) {
  TSTestFolder folder;
  const auto alone = folder.path() / "alone" / "bin" / "tessilo-server";
  std::filesystem::create_directories(alone.parent_path());
  std::filesystem::copy_file(TESSILO_SERVER, alone);
  ASSERT_FALSE(std::filesystem::exists(alone.parent_path().parent_path() / "assets"));
  TSTestServer server(folder.path() / "server", "", 0, {}, alone.string());
  ASSERT_TRUE(server.running()) << server.log();
  TSTestClient player(server.port());
  ASSERT_TRUE(player.signIn("Alone"));
  std::string out;
  const auto file = folder.path() / "game.rec";
  ASSERT_EQ(TSRun({TESSILO_SIM, "--autoplay", "1", "--player-game", player.playerID() + ":1",
                   "--device", "tablet", "--record", file.string()},
                  &out),
            0);
  const int64_t score = events(out, "end").at(0)["score"];
  TSTestAnswer answer =
      player.post(kScores, {{"value", score}, {"recording", TSEncodeBase64(readBytes(file))}});
  EXPECT_EQ(answer.status, 201) << answer.body.dump();
  EXPECT_EQ(answer.body["verified"], true);
}

TEST(Verification, AFullQueueAnswersBusyWithRetryAfter) {
  TSTestFolder folder;
  TSTestServer server(folder.path() / "server", "", 0,
                      {"--verify-workers", "1", "--verify-queue", "1", "--player-rate", "0",
                       "--address-rate", "0"});
  ASSERT_TRUE(server.running());
  // More submissions at once than one worker and a queue of one can take.
  constexpr int kPlayers = 12;
  std::vector<TSTestAnswer> answers(kPlayers);
  std::vector<TSTestClient> players;
  std::vector<RecordedGame> games;
  for (int i = 0; i < kPlayers; ++i) {
    players.emplace_back(server.port());
    ASSERT_TRUE(players.back().signIn("P" + std::to_string(i)));
    games.push_back(recordGame(folder.path(), players.back().playerID()));
  }
  std::latch start(kPlayers);
  std::vector<std::thread> senders;
  for (int i = 0; i < kPlayers; ++i) {
    senders.emplace_back([&, i] {
      start.arrive_and_wait();
      answers[i] =
          players[i].post(kScores, {{"value", games[i].score}, {"recording", games[i].recording}});
    });
  }
  for (auto& s : senders) s.join();
  int accepted = 0, busy = 0;
  for (const auto& a : answers) {
    if (a.status == 201) ++accepted;
    if (a.status == 503) {
      ++busy;
      EXPECT_EQ(a.headers.at("Retry-After"), "2");
    }
  }
  EXPECT_GE(accepted, 1);
  EXPECT_GE(busy, 1);
  EXPECT_EQ(accepted + busy, kPlayers);
}

TEST(Verification, ASlowVerificationAnswers202AndItsAnswerCanBeFetchedLater) {
  TSTestFolder folder;
  // A wait of 0: no verification is quick enough for the synchronous answer.
  TSTestServer server(folder.path() / "server", "", 0, {"--verify-wait", "0"});
  ASSERT_TRUE(server.running());
  TSTestClient player(server.port());
  ASSERT_TRUE(player.signIn("Patient"));
  const RecordedGame game = recordGame(folder.path(), player.playerID());
  const TSTestAnswer first =
      player.post(kScores, {{"value", game.score}, {"recording", game.recording}}, "game-0001");
  ASSERT_EQ(first.status, 202) << first.body.dump();
  const std::string where = first.body["location"];
  EXPECT_EQ(first.headers.at("Location"), where);
  EXPECT_EQ(first.headers.at("Retry-After"), "2");
  // Another player cannot read it.
  TSTestClient other(server.port());
  ASSERT_TRUE(other.signIn("Nosy"));
  EXPECT_EQ(other.get(where).status, 404);
  TSTestAnswer polled;
  for (int i = 0; i < 600; ++i) {
    polled = player.get(where);
    if (polled.body.value("status", "") != "pending") break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(polled.status, 200);
  EXPECT_EQ(polled.body["status"], "accepted") << polled.body.dump();
  EXPECT_EQ(polled.body["statusCode"], 201);
  EXPECT_EQ(polled.body["verified"], true);
  EXPECT_EQ(polled.body["best"], game.score);
  // The score counted though the request did not wait; its key now answers from the receipt.
  EXPECT_EQ(player.get("/v1/leaderboards/TS_HIGHSCORE/rank").body["value"], game.score);
  const TSTestAnswer again =
      player.post(kScores, {{"value", game.score}, {"recording", game.recording}}, "game-0001");
  EXPECT_EQ(again.status, 200);
  EXPECT_EQ(again.body["repeated"], true);
}

TEST(Verification, APlayerWhoseHourOfVerificationIsSpentWaitsForTheNextHour) {
  TSTestFolder folder;
  TSTestServer server(folder.path() / "server", "", 0, {"--verify-budget", "0.000001"});
  ASSERT_TRUE(server.running());
  TSTestClient player(server.port());
  ASSERT_TRUE(player.signIn("Busy"));
  const auto games = recordGames(folder.path(), player.playerID(), 1, 2);
  ASSERT_EQ(games.size(), 2u);
  EXPECT_EQ(
      player.post(kScores, {{"value", games[0].score}, {"recording", games[0].recording}}).status,
      201);
  const TSTestAnswer spent =
      player.post(kScores, {{"value", games[1].score}, {"recording", games[1].recording}});
  EXPECT_EQ(spent.status, 429) << spent.body.dump();
  EXPECT_GT(std::stoi(spent.headers.at("Retry-After")), 3000);
  // Other players have their own hour.
  TSTestClient other(server.port());
  ASSERT_TRUE(other.signIn("Fresh"));
  const RecordedGame fresh = recordGame(folder.path(), other.playerID());
  EXPECT_EQ(other.post(kScores, {{"value", fresh.score}, {"recording", fresh.recording}}).status,
            201);
}

TEST(Verification, AGameThatGoesOnAfterItsEndIsRefusedWithoutItsFrames) {
  TSTestFolder folder;
  TSTestServer server(folder.path() / "server", "", 0, {});
  ASSERT_TRUE(server.running());
  TSTestClient player(server.port());
  ASSERT_TRUE(player.signIn("Padder"));
  const RecordedGame game = recordGame(folder.path(), player.playerID());
  // The game, then an events piece of a run of 1,290,000 frames (an item's kind is the low four
  // bits of its varint; a run is kind 0).
  std::string body;
  for (uint64_t v = 1'290'000ull << 4;; v >>= 7) {
    body += static_cast<char>(v >= 0x80 ? (v & 0x7F) | 0x80 : v);
    if (v < 0x80) break;
  }
  std::string piece = "E" + std::string(1, static_cast<char>(body.size())) + body;
  uint32_t h = 2166136261u;
  for (unsigned char c : "E" + body) h = (h ^ c) * 16777619u;
  for (int i = 0; i < 4; ++i) piece += static_cast<char>((h >> (8 * i)) & 0xFF);
  const TSTestAnswer padded = player.post(
      kScores, {{"value", game.score}, {"recording", TSEncodeBase64(game.bytes + piece)}});
  EXPECT_EQ(padded.status, 422) << padded.body.dump();
  EXPECT_NE(padded.body["error"].get<std::string>().find("goes on after its game ended"),
            std::string::npos)
      << padded.body.dump();
}

TEST(Verification, SigtermStopsTheServerWithVerificationsQueued) {
  TSTestFolder folder;
  TSTestServer server(folder.path() / "server", "", 0,
                      {"--verify-workers", "1", "--verify-queue", "64", "--verify-wait", "0",
                       "--verify-budget", "0", "--player-rate", "0", "--address-rate", "0"});
  ASSERT_TRUE(server.running());
  TSTestClient player(server.port());
  ASSERT_TRUE(player.signIn("Many"));
  const auto games = recordGames(folder.path(), player.playerID(), 1, 32);
  ASSERT_EQ(games.size(), 32u);
  for (size_t i = 0; i < games.size(); ++i) {
    const TSTestAnswer a =
        player.post(kScores, {{"value", games[i].score}, {"recording", games[i].recording}},
                    "queued-" + std::to_string(1000 + i));
    ASSERT_TRUE(a.status == 202 || a.status == 201) << a.status;
  }
  // Thirty-two replays one after another take longer than the stop may.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(server.stop(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST_F(EndToEnd, TwoPlayersBecomeFriendsAndTheChallengedOneSeesTheAlert) {
  std::string ana = play("Ana", {"--seed", "3"});
  const std::string anaCode = events(ana, "service").at(0)["friendCode"];
  std::string bo = play("Bo", {"--seed", "11", "--add-friend", anaCode, "--challenge"});
  auto friendLine = events(bo, "friend");
  ASSERT_EQ(friendLine.size(), 1u) << bo;
  EXPECT_TRUE(friendLine[0]["added"].get<bool>());
  EXPECT_EQ(friendLine[0]["alias"], "Ana");
  EXPECT_EQ(events(bo, "service").at(0)["challengesSent"], 1);
  const int64_t boBest = events(bo, "service").at(0)["best"];

  // Ana's next session shows Bo's challenge as the game's alert.
  std::string again = play("Ana", {"--seed", "4"});
  auto alerts = events(again, "alert");
  ASSERT_EQ(alerts.size(), 1u) << again;
  EXPECT_EQ(alerts[0]["title"], "Challenge");
  EXPECT_EQ(alerts[0]["message"], "Bo challenges you to beat " + std::to_string(boBest) +
                                      " points: Can you beat my score?");
  // And only once: the session after that has no alert left to show.
  EXPECT_TRUE(events(play("Ana", {"--seed", "6"}), "alert").empty());
}

}  // namespace
