// Starting and stopping the service tests' processes.
#include "tests/server/test_processes.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

// Child processes are started with posix_spawnp and collected with waitpid, and the PostgreSQL,
// Redis and server wrappers stand on the two helpers that do it. TSRun waits for a program to end,
// which suits one-shot tools such as initdb, pg_ctl and redis-cli. TSSpawn returns at once and
// leaves its caller to signal and reap the process. A wrapper settles its port first, launches,
// then waits for a sign of readiness before tests may connect. Where a wrapper holds a pid, -1
// means there is nothing left to signal.
extern char** environ;

namespace {

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The pointers lead into the strings of `argv`, so that vector has to outlive the result and stay
// unchanged. The closing null is how the spawn call finds the end of the list.
std::vector<char*> argvOf(std::vector<std::string>& argv) {
  std::vector<char*> out;
  for (auto& a : argv) out.push_back(a.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace

TSTestFolder::TSTestFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tessilo-srv-XXXXXX").string();
  // mkdtemp writes the final name over the X's in place, hence the writable string.
  path_ = ::mkdtemp(pattern.data());
}

TSTestFolder::~TSTestFolder() {
  // With an error code remove_all reports failure without throwing, which a destructor must not
  // do.
  std::error_code error;
  std::filesystem::remove_all(path_, error);
}

int TSFreePort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose, and getsockname then tells which port it chose. The result
  // stays 0 when either call fails.
  address.sin_port = 0;
  socklen_t size = sizeof address;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
    port = ntohs(address.sin_port);
  ::close(fd);
  return port;
}

pid_t TSSpawn(const std::vector<std::string>& args, const std::filesystem::path& log) {
  std::vector<std::string> copy = args;
  auto argv = argvOf(copy);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Appending keeps the earlier log when a process is started again on the same folder.
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  // This has to follow the open: it copies descriptor 1 as it stands then, so errors land in the
  // log too.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  // The call returns an error number, not -1, and looks a bare name such as "redis-server" up in
  // PATH.
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int TSRun(const std::vector<std::string>& args, std::string* out) {
  // Output goes to a file and not a pipe, so a talkative program can't block on a full pipe while
  // we wait for it. Standard error isn't redirected and stays out of `out`.
  TSTestFolder folder;
  auto log = folder.path() / "out";
  std::vector<std::string> copy = args;
  auto argv = argvOf(copy);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT, 0644);
  pid_t pid = -1;
  // When nothing could be spawned this -1 remains; its low seven bits are 0x7f, which WIFEXITED
  // doesn't take for a normal exit, so the result is -1. A program ended by a signal gives -1 as
  // well.
  int status = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0)
    ::waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  if (out) *out = readFile(log);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// PostgreSQL ---------------------------------------------------------------------------------

std::unique_ptr<TSTestPostgres> TSTestPostgres::start() {
  std::unique_ptr<TSTestPostgres> pg(new TSTestPostgres());
  std::error_code error;
  // A missing directory only sets `error` and the loop runs zero times, leaving `bin_` empty.
  // Among several installations the path that sorts last as text wins, so 16 is taken over 15.
  for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", error)) {
    auto initdb = entry.path() / "bin" / "initdb";
    if (std::filesystem::exists(initdb) && entry.path().string() > pg->bin_)
      pg->bin_ = (entry.path() / "bin").string();
  }
  if (pg->bin_.empty()) return nullptr;
  // PostgreSQL refuses to run as root: the folder and the server belong to its own user.
  if (::geteuid() == 0) {
    passwd* owner = ::getpwnam("postgres");
    if (!owner) return nullptr;
    // mkdtemp makes a folder only its owner can enter, so it must change hands before initdb runs
    // as that user.
    if (::chown(pg->folder_.path().c_str(), owner->pw_uid, owner->pw_gid) != 0) return nullptr;
  }
  const std::string data = (pg->folder_.path() / "data").string();
  std::string out;
  // "trust" is what lets the connection strings below do without a password.
  if (TSRun(pg->asOwner({pg->bin_ + "/initdb", "-D", data, "-A", "trust", "-U", "postgres", "-E",
                         "UTF8", "--no-sync"}),
            &out) != 0)
    return nullptr;
  pg->port_ = TSFreePort();
  if (!pg->startCluster() || pg->freshDatabase("tessilo").empty()) return nullptr;
  return pg;
}

bool TSTestPostgres::startCluster() {
  // The whole string is one argument to pg_ctl, which passes it on to the server. The Unix socket
  // goes into the test's own folder.
  const std::string settings = "-p " + std::to_string(port_) + " -k " + folder_.path().string() +
                               " -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=300";
  // "-w" holds pg_ctl until the server accepts connections, so createdb can follow directly.
  // `started_` decides whether the destructor has a cluster to stop.
  started_ =
      TSRun(asOwner({bin_ + "/pg_ctl", "-D", (folder_.path() / "data").string(), "-l",
                     (folder_.path() / "postgres.log").string(), "-o", settings, "-w", "start"})) ==
      0;
  return started_;
}

bool TSTestPostgres::restart() {
  if (TSRun(asOwner({bin_ + "/pg_ctl", "-D", (folder_.path() / "data").string(), "-m", "fast", "-w",
                     "stop"})) != 0)
    return false;
  // Cleared only after a successful stop: if the new start fails, the destructor has nothing to
  // stop, and if the stop failed, it tries again.
  started_ = false;
  return startCluster();
}

std::vector<std::string> TSTestPostgres::asOwner(std::vector<std::string> argv) const {
  if (::geteuid() != 0) return argv;
  // The "--" ends runuser's own options, so that "-D" and the like reach the program.
  argv.insert(argv.begin(), {"runuser", "-u", "postgres", "--"});
  return argv;
}

std::string TSTestPostgres::freshDatabase(const std::string& name) {
  int rc = TSRun(asOwner({bin_ + "/createdb", "-h", "127.0.0.1", "-p", std::to_string(port_), "-U",
                          "postgres", name}));
  // An empty string means failure, for instance when the name is already taken.
  if (rc != 0) return "";
  return "host=127.0.0.1 port=" + std::to_string(port_) + " user=postgres dbname=" + name;
}

std::string TSTestPostgres::conninfo() const {
  return "host=127.0.0.1 port=" + std::to_string(port_) + " user=postgres dbname=tessilo";
}

TSTestPostgres::~TSTestPostgres() {
  // This body runs before the members are destroyed, so the server is down before `folder_`
  // deletes its data.
  if (started_)
    TSRun(asOwner(
        {bin_ + "/pg_ctl", "-D", (folder_.path() / "data").string(), "-m", "fast", "-w", "stop"}));
}

// Redis --------------------------------------------------------------------------------------

std::unique_ptr<TSTestRedis> TSTestRedis::start() {
  if (TSRun({"redis-server", "--version"}) != 0) return nullptr;
  std::unique_ptr<TSTestRedis> redis(new TSTestRedis());
  redis->port_ = TSFreePort();
  if (!redis->launch()) return nullptr;
  return redis;
}

bool TSTestRedis::launch() {
  pid_ = TSSpawn({"redis-server", "--bind", "127.0.0.1", "--port", std::to_string(port_), "--dir",
                  folder_.path().string(), "--save", "", "--appendonly", "no"},
                 folder_.path() / "redis.log");
  // Up to 500 tries with 10 ms between them, so at least 5 s before giving up. On failure `pid_`
  // stays set and the destructor still ends the process.
  for (int i = 0; i < 500 && pid_ > 0; ++i) {
    if (command({"PING"}).find("PONG") != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

void TSTestRedis::halt() {
  // The guard matters: kill with -1 would signal every process we are allowed to signal.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}

bool TSTestRedis::restart() {
  halt();
  return launch();
}

std::string TSTestRedis::command(const std::vector<std::string>& args) const {
  std::vector<std::string> argv = {"redis-cli", "-h", "127.0.0.1", "-p", std::to_string(port_)};
  argv.insert(argv.end(), args.begin(), args.end());
  std::string out;
  TSRun(argv, &out);
  return out;
}

TSTestRedis::~TSTestRedis() {
  halt();
}

// The server ---------------------------------------------------------------------------------

TSTestServer::TSTestServer(std::filesystem::path dataDir, std::string postgres, int port,
                           std::vector<std::string> extra, std::string binary)
    : dataDir_(std::move(dataDir)), logFile_(dataDir_ / "server.log") {
  std::filesystem::create_directories(dataDir_);
  auto portFile = dataDir_ / "port";
  // A port file left by an earlier server in this folder would otherwise be read as the new one's
  // port.
  std::filesystem::remove(portFile);
  std::vector<std::string> argv = {
      binary,        "--data-dir",      dataDir_.string(), "--port", std::to_string(port),
      "--port-file", portFile.string(), "--threads",       "16"};
  if (!postgres.empty()) {
    argv.push_back("--postgres");
    argv.push_back(postgres);
  }
  argv.insert(argv.end(), extra.begin(), extra.end());
  pid_ = TSSpawn(argv, logFile_);
  if (pid_ <= 0) return;
  // Waits about 30 s at most (3000 times 10 ms).
  for (int i = 0; i < 3000 && port_ == 0; ++i) {
    int status = 0;
    // With WNOHANG the call gives 0 while the server runs; its pid means it ended early and is now
    // reaped, so the pid must not be used again.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    std::ifstream in(portFile);
    // A file that is missing or still empty fails the read, and 0 keeps the loop going.
    if (!(in >> port_)) port_ = 0;
    if (port_ == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

TSTestServer::~TSTestServer() {
  if (pid_ > 0) stop();
}

int TSTestServer::stop() {
  // -1 stands both for no process to stop and for one that a signal ended.
  if (pid_ <= 0) return -1;
  ::kill(pid_, SIGTERM);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void TSTestServer::kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}

std::string TSTestServer::log() const {
  return readFile(logFile_);
}

// The client ---------------------------------------------------------------------------------

TSTestAnswer TSTestClient::send(const std::string& method, const std::string& path,
                                const std::string& body, const std::string& key) const {
  httplib::Client client("127.0.0.1", port_);
  client.set_connection_timeout(5, 0);
  client.set_read_timeout(30, 0);
  httplib::Headers headers;
  if (!playerID_.empty()) headers.emplace("Authorization", "Bearer " + playerID_ + ":" + token_);
  if (!key.empty()) headers.emplace("Idempotency-Key", key);
  // Any method other than GET and DELETE is sent as POST.
  httplib::Result result = method == "GET" ? client.Get(path.c_str(), headers)
                           : method == "DELETE"
                               ? client.Delete(path.c_str(), headers)
                               : client.Post(path.c_str(), headers, body, "application/json");
  TSTestAnswer answer;
  if (!result) return answer;
  answer.status = result->status;
  answer.body = nlohmann::json::parse(result->body, nullptr, false);
  // A parse failure yields a discarded value, not an exception; null is easier for tests to
  // compare.
  if (answer.body.is_discarded()) answer.body = nullptr;
  for (const auto& [name, value] : result->headers) answer.headers[name] = value;
  return answer;
}

TSTestAnswer TSTestClient::get(const std::string& path) const {
  return send("GET", path, "", "");
}

TSTestAnswer TSTestClient::post(const std::string& path, const nlohmann::json& body,
                                const std::string& key) const {
  return send("POST", path, body.dump(), key);
}

TSTestAnswer TSTestClient::postText(const std::string& path, const std::string& body) const {
  return send("POST", path, body, "");
}

TSTestAnswer TSTestClient::del(const std::string& path) const {
  return send("DELETE", path, "", "");
}

bool TSTestClient::signIn(const std::string& name) {
  TSTestAnswer a = send("POST", "/v1/players", nlohmann::json{{"name", name}}.dump(), "");
  // Credentials change only on 201, so a refusal leaves the earlier ones in place.
  if (a.status != 201) return false;
  playerID_ = a.body["playerID"];
  token_ = a.body["token"];
  friendCode_ = a.body["friendCode"];
  return true;
}
