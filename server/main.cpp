// tessilo-server: the online service of the game over HTTP/JSON. It binds 127.0.0.1 unless told
// otherwise and speaks plain HTTP; TLS belongs to a reverse proxy in front of it. SIGTERM or
// SIGINT stop it gracefully: no new connections, the requests under way finish and are answered,
// and every write they acknowledged is committed before the process ends.
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/program_info.h"
#include "replay/recording.h"
#include "server/http_server.h"
#include "server/index_claim.h"
#include "server/memory_rank_index.h"
#include "server/migrations.h"
#include "server/postgres_connection.h"
#include "server/receipt_sweeper.h"
#include "server/redis_rank_index.h"
#include "server/service_api.h"
#include "server/sqlite_connection.h"

namespace {

constexpr const char* kDatabaseFile = "tessilo.sqlite3";
constexpr size_t kMaxIoThreads = 8;

TSConnectionPool::Factory factoryFor(const TSServerOptions& options) {
  if (!options.postgres.empty()) {
    std::string conninfo = options.postgres;
    return [conninfo] { return std::make_unique<TSPostgresConnection>(conninfo); };
  }
  std::string file = (std::filesystem::path(options.dataDir) / kDatabaseFile).string();
  auto writeLock = std::make_shared<std::mutex>();
  return [file, writeLock] { return std::make_unique<TSSqliteConnection>(file, writeLock); };
}

// Redis when several processes share the database; throws when it cannot be reached.
std::unique_ptr<TSRankIndex> rankIndexFor(const TSServerOptions& options) {
  if (options.redis.empty()) return std::make_unique<TSMemoryRankIndex>();
  TSRedisAddress address = *TSParseRedisURL(options.redis);
  // A connection for every worker and for every thread of the event loop.
  auto index = std::make_unique<TSRedisRankIndex>(address, options.threads + kMaxIoThreads);
  // The address without the URL's password, which never reaches the log.
  std::fprintf(stderr, "tessilo-server: ranks from Redis at %s:%d/%d\n", address.host.c_str(),
               address.port, address.database);
  return index;
}

// Every connection is a descriptor: take the whole allowance the system gives, and keep the
// cap on connections inside it with room for the database and the log.
size_t connectionCap(size_t wanted) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return wanted;
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
  getrlimit(RLIMIT_NOFILE, &limit);
  constexpr rlim_t kReserved = 256;
  size_t room = limit.rlim_cur > 2 * kReserved ? limit.rlim_cur - kReserved : limit.rlim_cur / 2;
  if (wanted > room)
    std::fprintf(stderr, "tessilo-server: at most %zu connections (descriptor limit)\n", room);
  return std::min(wanted, room);
}

TSHttpLimits limitsFor(const TSServerOptions& options) {
  TSHttpLimits limits;
  limits.workers = options.threads;
  limits.queue = options.threads * 4;
  limits.maxConnections = connectionCap(options.maxConnections);
  limits.maxIdle = options.maxIdle;
  limits.idleSeconds = options.idleSeconds;
  limits.requestSeconds = options.requestSeconds;
  // The loop's threads answer the reads themselves: half the cores, the rest left to the
  // workers, the database and Redis.
  limits.ioThreads = std::clamp<size_t>(std::thread::hardware_concurrency() / 2, 2, kMaxIoThreads);
  limits.trustedProxies = options.trustedProxies;
  return limits;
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
  auto claim =
      TSClaimDatabase(factory, !options.postgres.empty(), options.dataDir, !options.redis.empty());
  // Before what its threads use, so that it goes last.
  TSHttpServer server(limitsFor(options));
  TSConnectionPool pool(factory, options.threads);
  std::unique_ptr<TSRankIndex> index = rankIndexFor(options);
  TSServiceStore store(pool, *index);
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
  std::string dailySecret;
  if (!options.dailySecretFile.empty()) {
    auto read = TSReadDailySecret(options.dailySecretFile);
    if (read.error) {
      std::fprintf(stderr, "tessilo-server: %s\n", read.error->c_str());
      return 1;
    }
    dailySecret = std::move(read.secret);
  }
  TSDailyBoard daily(std::move(dailySecret), options.day);
  TSServiceAPI api(options, store, pool, verification, daily);
  TSReceiptSweeper sweeper(pool, 600);

  api.install(server);
  // The loop's threads never wait for the database: what would is sent on to a worker.
  TSMayWait mayWait = [&server] { return !server.onEventLoop(); };
  pool.setMayWait(mayWait, options.postgres.empty());
  store.setMayWait(mayWait);
  index->setMayWait(mayWait);
  int port = server.bind(options.host, options.port);
  if (port < 0) {
    std::fprintf(stderr, "tessilo-server: cannot listen on %s:%d\n", options.host.c_str(),
                 options.port);
    return 1;
  }
  if (!options.portFile.empty()) writePortFile(options.portFile, port);
  std::fprintf(stderr, "tessilo-server: listening on http://%s:%d\n", options.host.c_str(), port);
  api.loadRanks();

  // The signals are taken by this thread only; it stops the server, which then drains.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  // Taken by another server the other way while the database restarted: stop, rather than
  // answer ranks that miss its writes.
  std::atomic<bool> claimLost{false};
  claim->watch([&] {
    claimLost = true;
    server.stop();
  });
  std::thread stopper([&] {
    int received = 0;
    sigwait(&stopSignals, &received);
    std::fprintf(stderr, "tessilo-server: stopping (signal %d)\n", received);
    server.stop();
  });
  server.run();
  claim.reset();  // its watcher stops before what it would stop goes
  // Queued verifications are answered "send again" and the ones under way stop at their next
  // frames, so a stop never waits for a queue of replays.
  verification.stop();
  // Wake the stopper if the server ended on its own: it takes SIGTERM in sigwait, so the signal
  // ends its wait, not the thread.
  pthread_kill(stopper.native_handle(), SIGTERM);  // NOLINT(bugprone-bad-signal-to-kill-thread)
  stopper.join();
  std::fprintf(stderr, "tessilo-server: stopped\n");
  return claimLost ? 1 : 0;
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
