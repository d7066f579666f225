// The service's HTTP layer: connections on an event loop (Boost.Asio and Beast) run by a few
// threads, handlers on those threads when they need not wait and on a fixed pool of workers when
// they do. A connection that waits (idle between requests, or sending its request slowly) holds
// a socket and a few kilobytes, never a thread; a request is handled only once it has arrived
// whole. Requests and answers are carried in cpp-httplib's value types, which the routes were
// written against.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

/// What one server allows its clients.
struct TSHttpLimits {
  size_t workers = 64;            ///< threads running handlers
  size_t queue = 256;             ///< whole requests waiting for a worker; then 503
  size_t maxConnections = 16000;  ///< open connections; a new one past this is answered 503
  size_t maxIdle = 10000;         ///< keep-alive connections waiting for their next request
  double idleSeconds = 5;         ///< a keep-alive connection closes after this long unused
  double requestSeconds = 10;     ///< the deadline for a request's headers and body together
  double writeSeconds = 10;       ///< the deadline for writing an answer
  size_t maxBodyBytes = 1 << 20;  ///< a larger declared body is refused (413) at once
  size_t ioThreads = 2;           ///< threads of the event loop, which also answer reads
  std::vector<std::string> trustedProxies;  ///< peers whose X-Forwarded-For names the client
};

/// Counts of what the connection layer did, for /metrics.
struct TSHttpCounts {
  uint64_t open = 0;
  uint64_t idle = 0;
  uint64_t refusedFull = 0;  ///< connections answered 503: too many open
  uint64_t refusedBusy = 0;  ///< requests answered 503: every worker busy, queue full
  uint64_t timedOut = 0;     ///< requests closed at their deadline
  uint64_t tooLarge = 0;     ///< requests refused for their declared size
};

class TSHttpServer {
 public:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
  /// Runs before routing; true when it has answered the request itself.
  using PreRouting = std::function<bool(const httplib::Request&, httplib::Response&)>;
  using ExceptionHandler =
      std::function<void(const httplib::Request&, httplib::Response&, const std::exception_ptr&)>;
  /// After every request, with the microseconds from its arrival to its answer.
  using Logger =
      std::function<void(const httplib::Request&, const httplib::Response&, int64_t micros)>;

  explicit TSHttpServer(TSHttpLimits limits);
  ~TSHttpServer();
  TSHttpServer(const TSHttpServer&) = delete;
  TSHttpServer& operator=(const TSHttpServer&) = delete;

  /// A route: the method and a pattern matched against the whole path (groups in `matches`).
  /// A route `onLoop` runs on the event loop's thread that read the request, without a hop to
  /// a worker and back; when it would wait there it throws TSWouldWait (server/would_wait.h),
  /// its answer so far is dropped and it runs again from its start on a worker.
  void route(const std::string& method, const std::string& pattern, Handler handler,
             bool onLoop = false);
  void setPreRouting(PreRouting handler);
  void setExceptionHandler(ExceptionHandler handler);
  void setLogger(Logger logger);

  /// Binds host:port (0: a free port); the port bound, or -1.
  int bind(const std::string& host, int port);
  /// Serves until stop(): then takes no new connection or request, finishes the requests under
  /// way and answers them, and returns.
  void run();
  /// Safe from any thread.
  void stop();
  /// Whether the calling thread is one of the event loop's (which must not wait).
  bool onEventLoop() const;
  TSHttpCounts counts() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

/// The client address of a request from `peer`: the last address in X-Forwarded-For that is not
/// a trusted proxy, when `peer` is one; else `peer` itself.
std::string TSClientAddress(const std::string& peer, const std::string& forwardedFor,
                            const std::vector<std::string>& trustedProxies);
