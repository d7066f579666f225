// Connections that wait cannot starve the service: slow senders meet a deadline, idle keep-alive
// connections are bounded, a full server answers 503 at once, an oversized body is refused before
// it is read, and X-Forwarded-For counts only from a trusted proxy.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "server/http_server.h"
#include "tests/server/test_processes.h"

namespace {

// A plain socket to the server, for clients that misbehave in ways a library would not.
class RawSocket {
 public:
  explicit RawSocket(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~RawSocket() {
    if (fd_ >= 0) ::close(fd_);
  }
  RawSocket(const RawSocket&) = delete;
  RawSocket& operator=(const RawSocket&) = delete;
  RawSocket(RawSocket&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

  bool connected() const { return fd_ >= 0; }
  bool send(const std::string& bytes) const {
    return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(bytes.size());
  }
  /// What arrives within `seconds`, until the server closes or the time is up.
  std::string receive(double seconds, bool* closed = nullptr) const {
    std::string out;
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    if (closed) *closed = false;
    for (;;) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                      end - std::chrono::steady_clock::now())
                      .count();
      pollfd p{fd_, POLLIN, 0};
      if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) return out;
      char buffer[4096];
      ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) {
        if (closed) *closed = true;
        return out;
      }
      out.append(buffer, static_cast<size_t>(n));
      // One whole answer is enough unless the caller waits for the close.
      if (!closed && out.find("\r\n\r\n") != std::string::npos) return out;
    }
  }

 private:
  int fd_ = -1;
};

int statusOf(const std::string& answer) {
  return answer.rfind("HTTP/1.1 ", 0) == 0 ? std::atoi(answer.c_str() + 9) : 0;
}

constexpr const char* kRank = "/v1/leaderboards/TS_HIGHSCORE/rank";

TEST(Connections, SlowSendersAndIdleKeepAlivesLeaveRankReadsAnswered) {
  TSTestFolder folder;
  // Far fewer workers than waiting sockets: a socket that waits must not hold a worker.
  TSTestServer server(folder.path(), "", 0,
                      {"--accept-unverified", "--threads", "4", "--request-timeout", "3",
                       "--idle-timeout", "30", "--address-rate", "0", "--quiet"});
  ASSERT_TRUE(server.running()) << server.log();
  std::vector<RawSocket> slow, idle;
  for (int i = 0; i < 300; ++i) {
    slow.emplace_back(server.port());
    ASSERT_TRUE(slow.back().connected());
    // Half send headers that never end, half a body that never ends.
    slow.back().send(i % 2 ? "POST /v1/players HTTP/1.1\r\nHost: x\r\nContent-Length: 1000\r\n\r\n"
                           : "GET /v1/me HTTP/1.1\r\nHost: x\r\n");
  }
  for (int i = 0; i < 300; ++i) {
    idle.emplace_back(server.port());
    ASSERT_TRUE(idle.back().send("GET /health HTTP/1.1\r\nHost: x\r\n\r\n"));
    ASSERT_EQ(statusOf(idle.back().receive(10)), 200) << i;
  }
  TSTestClient ana(server.port());
  ASSERT_TRUE(ana.signIn("Ana"));
  ASSERT_EQ(ana.post("/v1/leaderboards/TS_HIGHSCORE/scores", {{"value", 70}}).status, 201);
  for (int i = 0; i < 20; ++i) {
    // The slow senders go on, a byte at a time.
    for (auto& s : slow) s.send("X");
    TSTestAnswer rank = ana.get(kRank);
    ASSERT_EQ(rank.status, 200) << i;
    EXPECT_EQ(rank.body["rank"], 1);
  }
  // Past their deadline the slow senders are cut off, however steadily the bytes came.
  std::this_thread::sleep_for(std::chrono::seconds(3));
  for (size_t i : {0, 1}) {
    bool closed = false;
    slow[i].send("X");
    slow[i].receive(5, &closed);
    EXPECT_TRUE(closed) << (i ? "body" : "headers");
  }
  // The idle keep-alive connections are still served.
  ASSERT_TRUE(idle.back().send("GET /health HTTP/1.1\r\nHost: x\r\n\r\n"));
  EXPECT_EQ(statusOf(idle.back().receive(10)), 200);
}

TEST(Connections, AFullServerAnswers503AtOnceAndIdleOnesAreBounded) {
  TSTestFolder folder;
  TSTestServer server(
      folder.path(), "", 0,
      {"--max-connections", "20", "--max-idle", "10", "--idle-timeout", "30", "--quiet"});
  ASSERT_TRUE(server.running()) << server.log();
  // Twenty keep-alive clients, each answered; only ten may then wait for a next request.
  std::vector<RawSocket> clients;
  int closedAfterAnswer = 0;
  for (int i = 0; i < 20; ++i) {
    clients.emplace_back(server.port());
    ASSERT_TRUE(clients.back().send("GET /health HTTP/1.1\r\nHost: x\r\n\r\n"));
    ASSERT_EQ(statusOf(clients.back().receive(10)), 200);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  for (auto& c : clients) {
    bool closed = false;
    c.receive(0.05, &closed);
    closedAfterAnswer += closed ? 1 : 0;
  }
  EXPECT_EQ(closedAfterAnswer, 10);

  // Twenty sockets that send nothing fill the server: the next connection hears 503 at once.
  std::vector<RawSocket> silent;
  for (int i = 0; i < 20; ++i) silent.emplace_back(server.port());
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  RawSocket late(server.port());
  late.send("GET /health HTTP/1.1\r\nHost: x\r\n\r\n");
  std::string refused = late.receive(5);
  EXPECT_EQ(statusOf(refused), 503) << refused;
  EXPECT_NE(refused.find("Retry-After: 1"), std::string::npos);
  // Room again once they go.
  silent.clear();
  clients.clear();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(TSTestClient(server.port()).get("/health").status, 200);
}

TEST(Connections, AnOversizedDeclaredBodyIsRefusedBeforeItIsRead) {
  TSTestFolder folder;
  TSTestServer server(folder.path(), "", 0, {"--request-timeout", "60", "--quiet"});
  ASSERT_TRUE(server.running()) << server.log();
  RawSocket c(server.port());
  c.send(
      "POST /v1/players HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
      "Content-Length: 100000000\r\n\r\n{");
  // Well inside the minute the server would wait for the rest.
  std::string answer = c.receive(5);
  EXPECT_EQ(statusOf(answer), 413) << answer;
  // A body within the limit that simply is not JSON is the API's own 400.
  RawSocket small(server.port());
  small.send("POST /v1/players HTTP/1.1\r\nHost: x\r\nContent-Length: 1\r\n\r\n{");
  EXPECT_EQ(statusOf(small.receive(5)), 400);
}

TEST(Connections, ForwardedForCountsOnlyFromATrustedProxy) {
  auto logOf = [](const std::vector<std::string>& extra) {
    TSTestFolder folder;
    TSTestServer server(folder.path(), "", 0, extra);
    EXPECT_TRUE(server.running());
    RawSocket c(server.port());
    // A proxy that adds a line of its own after the client's: the client's line counts for
    // nothing more than a hop further left.
    c.send(
        "GET /health HTTP/1.1\r\nHost: x\r\nX-Forwarded-For: 198.51.100.7\r\n"
        "X-Forwarded-For: 203.0.113.9, 127.0.0.1\r\n\r\n");
    EXPECT_EQ(statusOf(c.receive(5)), 200);
    server.stop();
    return server.log();
  };
  // The log line starts with the address the limit keys on.
  std::string trusted = logOf({"--trusted-proxy", "127.0.0.1"});
  EXPECT_NE(trusted.find("\n203.0.113.9 GET /health 200"), std::string::npos) << trusted;
  std::string untrusted = logOf({"--trusted-proxy", "10.0.0.1"});
  EXPECT_NE(untrusted.find("\n127.0.0.1 GET /health 200"), std::string::npos) << untrusted;
  EXPECT_EQ(untrusted.find("203.0.113.9"), std::string::npos);
}

TEST(Connections, TheClientAddressIsTheLastHopBeforeATrustedProxy) {
  struct Case {
    std::string peer, forwardedFor, client;
  };
  const std::vector<std::string> proxies = {"10.0.0.1", "10.0.0.2"};
  const Case cases[] = {
      {"192.0.2.4", "203.0.113.9", "192.0.2.4"},  // not a proxy: the header is ignored
      {"10.0.0.1", "", "10.0.0.1"},
      {"10.0.0.1", "203.0.113.9", "203.0.113.9"},
      {"10.0.0.1", "198.51.100.7, 203.0.113.9", "203.0.113.9"},  // a forged left hop
      {"10.0.0.1", "203.0.113.9, 10.0.0.2", "203.0.113.9"},      // two proxies
      {"10.0.0.1", "10.0.0.2", "10.0.0.2"},  // nothing but proxies: the first of them
      {"10.0.0.1", "unknown", "10.0.0.1"},   // no address: the proxy's own bucket
      {"10.0.0.1", "203.0.113.9:4711", "10.0.0.1"},
      {"10.0.0.1", "evil\r\nX, 203.0.113.9", "203.0.113.9"},
      {"10.0.0.1", " 2001:DB8::1 ", "2001:db8::1"},
      {"::ffff:10.0.0.1", "203.0.113.9", "203.0.113.9"},  // one address, two spellings
      {"::ffff:192.0.2.4", "203.0.113.9", "192.0.2.4"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TSClientAddress(c.peer, c.forwardedFor, proxies), c.client)
        << c.peer << " / " << c.forwardedFor;
}

}  // namespace
