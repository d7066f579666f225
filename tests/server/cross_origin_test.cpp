// Browser pages of other origins: the server names an allowed page's origin on its answers and
// answers its preflight; with no --allow-origin, or for another origin, it names none.
#include <gtest/gtest.h>
#include <httplib.h>

#include "server/server_options.h"
#include "tests/server/test_processes.h"

namespace {

// Sends requests with an Origin header, as a browser would for a page, to servers with different
// --allow-origin settings and reads the headers that come back. The server does not turn a page
// away for its origin: it leaves out the header without which a browser keeps the answer from the
// page. The last test needs no server and gives the values straight to the option parser.
constexpr const char* kPage = "http://127.0.0.1:8018";

// Asks what a browser asks before a cross-origin POST with a token. The result is empty when the
// connection fails, so callers assert it before reading the status.
httplib::Result preflight(httplib::Client& client, const std::string& origin) {
  return client.Options("/v1/achievements", {{"Origin", origin},
                                             {"Access-Control-Request-Method", "POST"},
                                             {"Access-Control-Request-Headers",
                                              "authorization,content-type,idempotency-key"}});
}

// The real request that a page would send after its preflight; it creates a player, so success is
// 201.
httplib::Result signIn(httplib::Client& client, const std::string& origin) {
  return client.Post("/v1/players", {{"Origin", origin}}, R"({"name":"Page"})", "application/json");
}

TEST(CrossOrigin, AnAllowedPageIsAnsweredAndItsPreflightPasses) {
  TSTestFolder folder;
  // The option may be repeated, and the page under test comes second, so the server has to look
  // past the first entry and name the one that matched.
  TSTestServer server(folder.path(), "", 0,
                      {"--allow-origin", "http://elsewhere.example", "--allow-origin", kPage});
  ASSERT_TRUE(server.running()) << server.log();
  httplib::Client client("127.0.0.1", server.port());

  auto asked = preflight(client, kPage);
  ASSERT_TRUE(asked);
  EXPECT_EQ(asked->status, 204);
  EXPECT_EQ(asked->get_header_value("Access-Control-Allow-Origin"), kPage);
  EXPECT_NE(asked->get_header_value("Access-Control-Allow-Methods").find("POST"),
            std::string::npos);
  // The request names these headers in lower case and the search below is case-sensitive, so the
  // answer must use the capitalised spelling.
  const std::string headers = asked->get_header_value("Access-Control-Allow-Headers");
  for (const char* name : {"Authorization", "Content-Type", "Idempotency-Key"})
    EXPECT_NE(headers.find(name), std::string::npos) << name;
  // The token travels in the Authorization header and not in a cookie, so pages need no
  // credentials mode.
  EXPECT_FALSE(asked->has_header("Access-Control-Allow-Credentials"));

  // Answers name the page too, refusals included, so the page reads why it was refused.
  auto made = signIn(client, kPage);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->status, 201);
  EXPECT_EQ(made->get_header_value("Access-Control-Allow-Origin"), kPage);
  // The answer differs by origin, so caches must be told not to hand one page's copy to another.
  EXPECT_EQ(made->get_header_value("Vary"), "Origin");
  auto refused = client.Get("/v1/me", {{"Origin", kPage}});
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 401);
  EXPECT_EQ(refused->get_header_value("Access-Control-Allow-Origin"), kPage);

  // Another page gets nothing that lets a browser hand it the answer.
  auto stranger = preflight(client, "http://127.0.0.1:9999");
  ASSERT_TRUE(stranger);
  EXPECT_NE(stranger->status, 204);
  EXPECT_FALSE(stranger->has_header("Access-Control-Allow-Origin"));
  auto strangerAnswer = signIn(client, "http://127.0.0.1:9999");
  ASSERT_TRUE(strangerAnswer);
  EXPECT_FALSE(strangerAnswer->has_header("Access-Control-Allow-Origin"));
}

TEST(CrossOrigin, NoOriginIsAllowedUnlessTheServerIsTold) {
  TSTestFolder folder;
  // Each of the two servers gets a folder of its own, so they share no files.
  TSTestServer closed(folder.path() / "closed");
  ASSERT_TRUE(closed.running());
  httplib::Client toClosed("127.0.0.1", closed.port());
  auto asked = preflight(toClosed, kPage);
  ASSERT_TRUE(asked);
  EXPECT_NE(asked->status, 204);
  auto made = signIn(toClosed, kPage);
  ASSERT_TRUE(made);
  // The sign-in still succeeds: the setting decides what a browser lets a page read, not who may
  // call the service.
  EXPECT_EQ(made->status, 201);
  EXPECT_FALSE(made->has_header("Access-Control-Allow-Origin"));

  // "*" is any page (development), named as any, without the origin echoed.
  TSTestServer open(folder.path() / "open", "", 0, {"--allow-origin", "*"});
  ASSERT_TRUE(open.running());
  httplib::Client toOpen("127.0.0.1", open.port());
  auto anyPage = preflight(toOpen, "http://any.example");
  ASSERT_TRUE(anyPage);
  EXPECT_EQ(anyPage->status, 204);
  EXPECT_EQ(anyPage->get_header_value("Access-Control-Allow-Origin"), "*");
}

TEST(CrossOrigin, TheSettingTakesOriginsOnly) {
  struct Case {
    const char* origin;
    bool accepted;
  };
  // An origin is a scheme, a host and perhaps a port, with an IPv6 host in brackets. The refused
  // values each break that form: a path, another scheme, no scheme, no host, a space or a user
  // name.
  const Case cases[] = {
      {"*", true},
      {"http://127.0.0.1:8018", true},
      {"https://play.example.org", true},
      {"http://[::1]:8018", true},
      {"http://127.0.0.1:8018/", false},  // a path, however short
      {"https://play.example.org/index.html", false},
      {"ftp://play.example.org", false},
      {"play.example.org", false},
      {"http://", false},
      {"http://a b", false},
      {"http://user@host", false},
  };
  for (const auto& c : cases) {
    auto parsed = TSParseServerOptions({"--allow-origin", c.origin});
    EXPECT_EQ(!parsed.error, c.accepted) << c.origin;
    if (c.accepted) {
      ASSERT_EQ(parsed.options.allowedOrigins.size(), 1u) << c.origin;
      // The value is kept exactly as it was given.
      EXPECT_EQ(parsed.options.allowedOrigins[0], c.origin);
    }
  }
  // An empty list is the default, which is what the closed server in the test before runs with.
  EXPECT_TRUE(TSParseServerOptions({}).options.allowedOrigins.empty());
}

}  // namespace
