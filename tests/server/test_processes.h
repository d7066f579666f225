// Real processes for the service tests: a tessilo-server on a free loopback port, a PostgreSQL
// cluster made in a temporary folder (run as an unprivileged user when the tests run as root),
// and a small JSON client. Every process is stopped when its object goes away.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

/// A fresh temporary folder, removed afterwards.
class TSTestFolder {
 public:
  TSTestFolder();
  ~TSTestFolder();
  TSTestFolder(const TSTestFolder&) = delete;
  TSTestFolder& operator=(const TSTestFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

/// A port on 127.0.0.1 that was free a moment ago.
int TSFreePort();

/// Runs a program with its output in `log`; the process id (-1 when it could not start).
pid_t TSSpawn(const std::vector<std::string>& argv, const std::filesystem::path& log);
/// Runs a program to its end; its exit status, its standard output in `out`.
int TSRun(const std::vector<std::string>& argv, std::string* out = nullptr);

/// A PostgreSQL cluster of its own on a free port.
class TSTestPostgres {
 public:
  /// Nothing when the PostgreSQL programs are not installed or the cluster would not start.
  static std::unique_ptr<TSTestPostgres> start();
  ~TSTestPostgres();
  /// A libpq connection string for the database "tessilo".
  std::string conninfo() const;
  /// Makes an empty database and returns its connection string.
  std::string freshDatabase(const std::string& name);
  /// Stops the cluster (fast: open connections are cut) and starts it again on the same port;
  /// false when it did not come back.
  bool restart();
  const std::string& bin() const { return bin_; }
  int port() const { return port_; }

 private:
  TSTestPostgres() = default;
  std::vector<std::string> asOwner(std::vector<std::string> argv) const;

  bool startCluster();

  TSTestFolder folder_;
  std::string bin_;
  int port_ = 0;
  bool started_ = false;
};

/// A Redis server of its own on a free port, keeping nothing on disk.
class TSTestRedis {
 public:
  /// Nothing when redis-server is not installed or would not start.
  static std::unique_ptr<TSTestRedis> start();
  ~TSTestRedis();
  std::string url() const { return "redis://127.0.0.1:" + std::to_string(port_); }
  /// Runs one command with redis-cli; its output.
  std::string command(const std::vector<std::string>& args) const;
  /// Stops the server and starts a new one (empty, with a new run ID) on the same port.
  bool restart();

 private:
  TSTestRedis() = default;
  bool launch();
  void halt();

  TSTestFolder folder_;
  int port_ = 0;
  pid_t pid_ = -1;
};

/// A tessilo-server process.
class TSTestServer {
 public:
  /// Starts one on SQLite in `dataDir` (or on `postgres`), on `port` (0: a free one), with the
  /// extra options, from `binary`; waits until it listens. Check `running()`.
  TSTestServer(std::filesystem::path dataDir, std::string postgres = "", int port = 0,
               std::vector<std::string> extra = {"--accept-unverified"},
               std::string binary = TESSILO_SERVER);
  ~TSTestServer();
  bool running() const { return pid_ > 0 && port_ > 0; }
  int port() const { return port_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  /// SIGTERM and wait: the graceful stop. Its exit status.
  int stop();
  /// SIGKILL and wait.
  void kill();
  /// The request log written so far.
  std::string log() const;

 private:
  std::filesystem::path dataDir_;
  std::filesystem::path logFile_;
  pid_t pid_ = -1;
  int port_ = 0;
};

/// An answer: status (0 when none came) and the body as JSON (null when it is not JSON).
struct TSTestAnswer {
  int status = 0;
  nlohmann::json body;
  std::map<std::string, std::string> headers;
};

/// A JSON client of one server; a player's credentials once signed in.
class TSTestClient {
 public:
  explicit TSTestClient(int port) : port_(port) {}
  TSTestAnswer get(const std::string& path) const;
  TSTestAnswer post(const std::string& path, const nlohmann::json& body,
                    const std::string& idempotencyKey = "") const;
  TSTestAnswer postText(const std::string& path, const std::string& body) const;
  TSTestAnswer del(const std::string& path) const;
  /// Signs in a new player with a name; false when the server refused.
  bool signIn(const std::string& name);
  void setCredentials(std::string playerID, std::string token) {
    playerID_ = std::move(playerID);
    token_ = std::move(token);
  }
  const std::string& playerID() const { return playerID_; }
  const std::string& token() const { return token_; }
  const std::string& friendCode() const { return friendCode_; }

 private:
  TSTestAnswer send(const std::string& method, const std::string& path, const std::string& body,
                    const std::string& key) const;
  int port_;
  std::string playerID_, token_, friendCode_;
};
