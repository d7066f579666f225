// The simulator as a player of a real server: it signs in, plays a game with the bot, submits it
// with its recording, which the server replays, and sees its rank; two players become friends
// and the challenged one sees the challenge alert; an edited recording is refused.
#include <gtest/gtest.h>

#include <fstream>
#include <latch>
#include <sstream>
#include <thread>

#include "tests/server/test_processes.h"

using nlohmann::json;

namespace {

constexpr const char* kScores = "/v1/leaderboards/TS_HIGHSCORE/scores";

// The lines of the simulator's output that have this event.
std::vector<json> events(const std::string& output, const std::string& event) {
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

std::string base64(const std::string& bytes) {
  static const char k[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  uint32_t bits = 0;
  int count = 0;
  for (unsigned char c : bytes) {
    bits = (bits << 8) | c;
    count += 8;
    while (count >= 6) {
      count -= 6;
      out += k[(bits >> count) & 63];
    }
  }
  if (count > 0) out += k[(bits << (6 - count)) & 63];
  while (out.size() % 4) out += '=';
  return out;
}

class EndToEnd : public testing::Test {
 protected:
  void SetUp() override {
    // Verified scores only: no --accept-unverified.
    server_ = std::make_unique<TSTestServer>(folder_.path() / "server", "", 0,
                                             std::vector<std::string>{});
    ASSERT_TRUE(server_->running()) << server_->log();
  }
  // One simulated player's run: its output.
  std::string play(const std::string& player, std::vector<std::string> extra) {
    auto dir = folder_.path() / player;
    std::filesystem::create_directories(dir);
    std::vector<std::string> argv = {TESSILO_SIM,
                                     "--service",
                                     server_->url(),
                                     "--data-dir",
                                     dir.string(),
                                     "--sign-in",
                                     player,
                                     "--autoplay",
                                     "1",
                                     "--record",
                                     (dir / "game.rec").string()};
    argv.insert(argv.end(), extra.begin(), extra.end());
    std::string out;
    EXPECT_EQ(TSRun(argv, &out), 0) << out;
    return out;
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
  auto dir = folder_.path() / "offline";
  std::string out;
  ASSERT_EQ(
      TSRun({TESSILO_SIM, "--autoplay", "1", "--seed", "5", "--record", (dir.string() + ".rec")},
            &out),
      0);
  const int64_t score = events(out, "end").at(0)["score"];
  const std::string recording = readBytes(dir.string() + ".rec");
  ASSERT_FALSE(recording.empty());
  TSTestClient cheat(server_->port());
  ASSERT_TRUE(cheat.signIn("Cheat"));

  TSTestAnswer inflated =
      cheat.post(kScores, {{"value", score + 1000}, {"recording", base64(recording)}});
  EXPECT_EQ(inflated.status, 422);
  EXPECT_NE(inflated.body["error"].get<std::string>().find("does not reproduce"),
            std::string::npos);
  std::string edited = recording;
  edited[edited.size() / 2] ^= 0x5a;
  TSTestAnswer tampered = cheat.post(kScores, {{"value", score}, {"recording", base64(edited)}});
  EXPECT_EQ(tampered.status, 422) << tampered.body.dump();
  EXPECT_EQ(cheat.post(kScores, {{"value", score}}).status, 422);  // no recording at all
  EXPECT_EQ(cheat.get("/v1/leaderboards/TS_HIGHSCORE/rank").status, 404);

  // The honest submission of the same game is accepted.
  TSTestAnswer honest = cheat.post(kScores, {{"value", score}, {"recording", base64(recording)}});
  EXPECT_EQ(honest.status, 201) << honest.body.dump();
  EXPECT_EQ(honest.body["verified"], true);
}

// The rules take their sizes from the game's own table, so a server installed on its own, with
// no art anywhere near it, verifies a genuine game.
TEST(Verification, AServerWithoutTheArtAcceptsAGenuineGame) {
  TSTestFolder folder;
  std::string out;
  const auto file = folder.path() / "game.rec";
  ASSERT_EQ(TSRun({TESSILO_SIM, "--autoplay", "1", "--seed", "2", "--device", "tablet", "--record",
                   file.string()},
                  &out),
            0);
  const int64_t score = events(out, "end").at(0)["score"];
  const auto alone = folder.path() / "alone" / "bin" / "tessilo-server";
  std::filesystem::create_directories(alone.parent_path());
  std::filesystem::copy_file(TESSILO_SERVER, alone);
  ASSERT_FALSE(std::filesystem::exists(alone.parent_path().parent_path() / "assets"));
  TSTestServer server(folder.path() / "server", "", 0, {}, alone.string());
  ASSERT_TRUE(server.running()) << server.log();
  TSTestClient player(server.port());
  ASSERT_TRUE(player.signIn("Alone"));
  TSTestAnswer answer =
      player.post(kScores, {{"value", score}, {"recording", base64(readBytes(file))}});
  EXPECT_EQ(answer.status, 201) << answer.body.dump();
  EXPECT_EQ(answer.body["verified"], true);
}

TEST(Verification, AFullQueueAnswersBusyWithRetryAfter) {
  TSTestFolder folder;
  std::string out;
  const auto file = folder.path() / "game.rec";
  ASSERT_EQ(TSRun({TESSILO_SIM, "--autoplay", "1", "--seed", "5", "--record", file.string()}, &out),
            0);
  const int64_t score = events(out, "end").at(0)["score"];
  const std::string recording = base64(readBytes(file));
  TSTestServer server(folder.path() / "server", "", 0,
                      {"--verify-workers", "1", "--verify-queue", "1", "--player-rate", "0",
                       "--address-rate", "0"});
  ASSERT_TRUE(server.running());
  // More submissions at once than one worker and a queue of one can take.
  constexpr int kPlayers = 12;
  std::vector<TSTestAnswer> answers(kPlayers);
  std::vector<TSTestClient> players;
  for (int i = 0; i < kPlayers; ++i) {
    players.emplace_back(server.port());
    ASSERT_TRUE(players.back().signIn("P" + std::to_string(i)));
  }
  std::latch start(kPlayers);
  std::vector<std::thread> senders;
  for (int i = 0; i < kPlayers; ++i) {
    senders.emplace_back([&, i] {
      start.arrive_and_wait();
      answers[i] = players[i].post(kScores, {{"value", score}, {"recording", recording}});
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
