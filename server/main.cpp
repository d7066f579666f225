// tessilo-server: the online service of the game over HTTP/JSON. It binds 127.0.0.1 unless told
// otherwise and speaks plain HTTP; TLS belongs to a reverse proxy in front of it. SIGTERM or
// SIGINT stop it gracefully: no new connections, the requests under way finish and are answered,
// and every write they acknowledged is committed before the process ends.
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/program_info.h"
#include "replay/recording.h"
#include "server/migrations.h"
#include "server/postgres_connection.h"
#include "server/service_api.h"
#include "server/sqlite_connection.h"

namespace {

constexpr const char* kDatabaseFile = "tessilo.sqlite3";

TSConnectionPool::Factory factoryFor(const TSServerOptions& options) {
  if (!options.postgres.empty()) {
    std::string conninfo = options.postgres;
    return [conninfo] { return std::make_unique<TSPostgresConnection>(conninfo); };
  }
  std::string file = (std::filesystem::path(options.dataDir) / kDatabaseFile).string();
  auto writeLock = std::make_shared<std::mutex>();
  return [file, writeLock] { return std::make_unique<TSSqliteConnection>(file, writeLock); };
}

// Debian's cpp-httplib is built with a listen backlog of 5, so a burst of new connections
// overflows it and clients wait for their handshake to be retried. Calling listen() again on the
// bound socket raises the backlog; the socket is found by its port.
void raiseListenBacklog(int port) {
  for (int fd = 3; fd < 1024; ++fd) {
    int listening = 0;
    socklen_t size = sizeof listening;
    if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || !listening) continue;
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) continue;
    int bound = address.ss_family == AF_INET
                    ? ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port)
                    : ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
    if (bound == port) ::listen(fd, SOMAXCONN);
  }
}

// The port file is written whole or not at all, so a reader never sees half a number.
void writePortFile(const std::string& file, int port) {
  std::string temporary = file + ".tmp";
  std::ofstream(temporary) << port << "\n";
  std::filesystem::rename(temporary, file);
}

int serve(const TSServerOptions& options) {
  std::error_code error;
  std::filesystem::create_directories(options.dataDir, error);
  if (error && options.postgres.empty()) {
    std::fprintf(stderr, "tessilo-server: cannot make %s\n", options.dataDir.c_str());
    return 1;
  }
  auto factory = factoryFor(options);
  {
    auto first = factory();
    int version = TSMigrate(*first);
    std::fprintf(stderr, "tessilo-server: %s database at schema version %d\n",
                 options.postgres.empty() ? "SQLite" : "PostgreSQL", version);
  }
  TSConnectionPool pool(factory, options.threads);
  TSServiceStore store(pool);
  // SQLite syncs once per transaction: score and achievement writes share transactions.
  std::unique_ptr<TSWriteBatcher> batcher;
  if (options.postgres.empty()) {
    batcher = std::make_unique<TSWriteBatcher>(factory());
    store.setBatcher(batcher.get());
  }
  auto verifier = TSMakeScoreVerifier();
  size_t workers = options.verifyWorkers ? options.verifyWorkers
                                         : std::max(1u, std::thread::hardware_concurrency());
  TSVerificationPool verification(*verifier, workers, options.verifyQueue);
  if (options.acceptUnverified)
    std::fprintf(stderr, "tessilo-server: scores without a recording are kept, unverified\n");
  TSServiceAPI api(options, store, pool, verification);

  httplib::Server server;
  const size_t threads = options.threads;
  server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  api.install(server);
  int port = options.port == 0
                 ? server.bind_to_any_port(options.host)
                 : (server.bind_to_port(options.host, options.port) ? options.port : -1);
  if (port < 0) {
    std::fprintf(stderr, "tessilo-server: cannot listen on %s:%d\n", options.host.c_str(),
                 options.port);
    return 1;
  }
  raiseListenBacklog(port);
  if (!options.portFile.empty()) writePortFile(options.portFile, port);
  std::fprintf(stderr, "tessilo-server: listening on http://%s:%d\n", options.host.c_str(), port);

  // The signals are taken by this thread only; it stops the server, which then drains.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  std::thread stopper([&] {
    int received = 0;
    sigwait(&stopSignals, &received);
    std::fprintf(stderr, "tessilo-server: stopping (signal %d)\n", received);
    server.stop();
  });
  server.listen_after_bind();
  if (server.is_running()) server.stop();
  // Wake the stopper if the server ended on its own: it takes SIGTERM in sigwait, so the signal
  // ends its wait, not the thread.
  pthread_kill(stopper.native_handle(), SIGTERM);  // NOLINT(bugprone-bad-signal-to-kill-thread)
  stopper.join();
  std::fprintf(stderr, "tessilo-server: stopped\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (const auto code = TSAnswerInfoOption(args, TSServerUsage(),
                                           TSVersionLine(TSBuildIdentity("tessilo-server"))))
    return *code;
  auto parsed = TSParseServerOptions(args);
  if (parsed.error) {
    std::fprintf(stderr, "tessilo-server: %s\n%s", parsed.error->c_str(), TSServerUsage());
    return 2;
  }
  // Blocked before any thread starts, so every thread inherits the mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);
  try {
    return serve(parsed.options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tessilo-server: %s\n", e.what());
    return 1;
  }
}
