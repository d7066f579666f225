// The server's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// How the server runs.
struct TSServerOptions {
  std::string dataDir = "server-data";
  /// "sqlite" (a file in the data folder) or a PostgreSQL connection string.
  std::string postgres;
  std::string host = "127.0.0.1";
  int port = 8717;
  std::string portFile;  ///< where to write the port actually bound (for --port 0)
  size_t threads = 64;
  size_t maxConnections = 16000;
  size_t maxIdle = 10000;      ///< keep-alive connections waiting for a request
  double idleSeconds = 5;      ///< a keep-alive connection unused this long is closed
  double requestSeconds = 10;  ///< the deadline for a request's headers and body
  /// Reverse proxies whose X-Forwarded-For names the client (exact addresses).
  std::vector<std::string> trustedProxies;
  size_t verifyWorkers = 0;  ///< 0: one per core
  size_t verifyQueue = 64;
  double verifyWait = 3;      ///< seconds a submission waits for its verdict before 202
  double verifyBudget = 120;  ///< CPU seconds of verification per player and hour, 0: none
  double playerRate = 20;     ///< requests per second per player, 0 for no limit
  double addressRate = 100;   ///< requests per second per address, 0 for no limit
  bool acceptUnverified = false;
  /// Origins of browser pages that may use the service ("*": any); none by default.
  std::vector<std::string> allowedOrigins;
  bool quiet = false;  ///< no request log
  /// The file holding the secret the daily seeds are derived from; none: no daily board.
  std::string dailySecretFile;
  /// How many of a board's best entries keep their recording for watching.
  int64_t keptTop = 100;
  /// The day the server takes as today (days since 1970-01-01), instead of the clock's.
  std::optional<int64_t> day;
  /// The shared rank index, redis://HOST:PORT, for several processes on one database; empty:
  /// an index in this process.
  std::string redis;
};

/// The options, or an error text.
struct TSServerOptionsResult {
  TSServerOptions options;
  std::optional<std::string> error;
};

TSServerOptionsResult TSParseServerOptions(const std::vector<std::string>& args);
const char* TSServerUsage();
