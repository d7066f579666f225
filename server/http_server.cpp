// Connections on the event loop; requests answered there when they need not wait, else on the
// workers. Map of this file:
//   workers      a fixed pool with a bounded queue that refuses when full
//   connection   idle wait, request under one deadline, dispatch, answer, keep-alive
//   server       accept (503 past the cap), routing on the loop or a worker, graceful stop
#include "server/http_server.h"

#include <httplib.h>

#include "server/would_wait.h"

// Before Asio: Boost 1.74's awaitable.hpp uses std::exchange without including it.
#include <utility>

#include <algorithm>
#include <array>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <regex>
#include <thread>
#include <unordered_map>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

std::chrono::steady_clock::duration seconds(double s) {
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(s));
}

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t");
  size_t b = s.find_last_not_of(" \t");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// Every X-Forwarded-For line in order as one list: a proxy may add a line of its own rather
// than extend the client's, and the client's lines come first.
std::string forwardedFor(const httplib::Request& req) {
  std::string list;
  auto [first, last] = req.headers.equal_range("X-Forwarded-For");
  for (auto it = first; it != last; ++it) list += (list.empty() ? "" : ", ") + it->second;
  return list;
}

// Workers --------------------------------------------------------------------------------------

class WorkerPool {
 public:
  WorkerPool(size_t threads, size_t capacity) : capacity_(capacity) {
    for (size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
  }
  ~WorkerPool() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
  }
  /// False when the queue is full: the caller answers busy instead of waiting.
  bool tryPost(std::function<void()> task) {
    {
      std::lock_guard lock(mutex_);
      if (tasks_.size() >= capacity_) return false;
      tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
    return true;
  }

 private:
  void work() {
    for (;;) {
      std::function<void()> task;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        if (tasks_.empty()) return;
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      task();
    }
  }

  size_t capacity_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

struct Route {
  std::string method;
  std::string literal;  ///< the pattern's text before its first special character
  std::regex pattern;
  TSHttpServer::Handler handler;
  bool onLoop = false;

  // A path that does not begin with the literal text is passed over without running the
  // regular expression, the costlier part of routing.
  bool matches(const std::string& m, httplib::Request& req) const {
    return method == m && req.path.compare(0, literal.size(), literal) == 0 &&
           std::regex_match(req.path, req.matches, pattern);
  }
};

std::string literalStart(const std::string& pattern) {
  return pattern.substr(0, pattern.find_first_of("()[]{}.*+?^$|\\"));
}

// The answer when the connection layer refuses by itself; the body is the API's own form.
http::response<http::string_body> refusal(http::status status, const std::string& reason) {
  http::response<http::string_body> res{status, 11};
  res.set(http::field::content_type, "application/json");
  if (status == http::status::service_unavailable) res.set(http::field::retry_after, "1");
  res.body() = "{\"error\":\"" + reason + "\"}";
  res.keep_alive(false);
  res.prepare_payload();
  return res;
}

}  // namespace

namespace {

// An address in the form the socket layer prints, so that one address has one spelling (an
// IPv4-mapped IPv6 peer is its IPv4 address); nothing for text that is no address.
std::optional<std::string> canonicalAddress(const std::string& text) {
  beast::error_code ec;
  auto address = asio::ip::make_address(text, ec);
  if (ec) return std::nullopt;
  if (address.is_v6() && address.to_v6().is_v4_mapped())
    return asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6()).to_string();
  return address.to_string();
}

}  // namespace

std::string TSClientAddress(const std::string& peer, const std::string& forwardedFor,
                            const std::vector<std::string>& trustedProxies) {
  auto trusted = [&](const std::string& a) {
    return std::any_of(trustedProxies.begin(), trustedProxies.end(),
                       [&](const std::string& t) { return canonicalAddress(t) == a; });
  };
  std::string address = canonicalAddress(peer).value_or(peer);
  if (!trusted(address) || forwardedFor.empty()) return address;
  // Each proxy appends the address it heard from: read from the right, past our own proxies. A
  // hop that is no address ends the walk at the last proxy, so what a client wrote never
  // becomes a key or a log line.
  size_t end = forwardedFor.size();
  while (end > 0) {
    size_t comma = forwardedFor.rfind(',', end - 1);
    size_t start = comma == std::string::npos ? 0 : comma + 1;
    auto hop = canonicalAddress(trim(forwardedFor.substr(start, end - start)));
    if (!hop) break;
    address = *hop;
    if (!trusted(address) || comma == std::string::npos) break;
    end = comma;
  }
  return address;
}

// Server ---------------------------------------------------------------------------------------

class TSHttpServer::Impl {
 public:
  explicit Impl(TSHttpLimits allowed)
      : limits(std::move(allowed)), acceptor(ioc), workers(limits.workers, limits.queue) {}

  void accept();
  using Clock = std::chrono::steady_clock;
  /// Answers the request on the loop when it can; false when its route must run on a worker
  /// (`route`), preRouting done and its headers in `res`.
  bool answerOnLoop(httplib::Request& req, httplib::Response& res, const Route*& route,
                    Clock::time_point start);
  void answerOnWorker(const Route& route, httplib::Request& req, httplib::Response& res,
                      Clock::time_point start);
  void stop();

  class Connection;
  void enroll(const std::shared_ptr<Connection>& c);
  void leave(Connection* c);

  TSHttpLimits limits;
  std::vector<Route> routes;
  PreRouting preRouting;
  ExceptionHandler onException;
  Logger logger;
  std::atomic<bool> stopping{false};
  std::atomic<uint64_t> open{0}, idle{0}, refusedFull{0}, refusedBusy{0}, timedOut{0}, tooLarge{0};
  std::mutex connectionsMutex;
  std::unordered_map<Connection*, std::weak_ptr<Connection>> connections;
  // After the counts: connections still held by handlers go with the loop and count themselves
  // out as they go.
  asio::io_context ioc;
  tcp::acceptor acceptor;
  WorkerPool workers;  // last: its threads are joined before the rest goes away
};

// Connection -----------------------------------------------------------------------------------

class TSHttpServer::Impl::Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(Impl& server, tcp::socket socket) : server_(server), stream_(std::move(socket)) {
    beast::error_code ec;
    auto peer = stream_.socket().remote_endpoint(ec);
    if (!ec) {
      peer_ = peer.address().to_string();
      peerPort_ = peer.port();
    }
    stream_.socket().set_option(tcp::no_delay(true), ec);
  }
  ~Connection() { --server_.open; }

  void start() { waitForRequest(false); }
  void refuseFull() {
    asio::post(stream_.get_executor(), [self = shared_from_this()] {
      self->refuse(refusal(http::status::service_unavailable, "the server is full; try again"));
    });
  }

  // On stop: a connection waiting for or reading a request is closed; one being answered
  // finishes first.
  void stopIfWaiting() {
    asio::post(stream_.get_executor(), [self = shared_from_this()] {
      if (self->state_ != State::Handling) self->close();
    });
  }

 private:
  enum class State { Idle, Reading, Handling, Closed };

  // A fresh connection waits for its first request as a kept-alive one waits for its next, but
  // only kept-alive ones count against the limit of idle connections.
  void waitForRequest(bool keptAlive) {
    if (server_.stopping) return close();
    if (buffer_.size() > 0) return readRequest();  // a pipelined request is here already
    if (keptAlive && ++server_.idle > server_.limits.maxIdle) {
      --server_.idle;
      return close();
    }
    state_ = State::Idle;
    stream_.expires_after(seconds(server_.limits.idleSeconds));
    stream_.async_read_some(buffer_.prepare(4096),
                            [self = shared_from_this(), keptAlive](beast::error_code ec, size_t n) {
                              if (keptAlive) --self->server_.idle;
                              if (ec) return self->close();
                              self->buffer_.commit(n);
                              self->readRequest();
                            });
  }

  // The headers and the body arrive under one deadline, however slowly the bytes come.
  void readRequest() {
    state_ = State::Reading;
    parser_.emplace();
    parser_->body_limit(server_.limits.maxBodyBytes);
    stream_.expires_after(seconds(server_.limits.requestSeconds));
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = shared_from_this()](beast::error_code ec, size_t) {
                              if (ec) return self->failed(ec);
                              self->readBody();
                            });
  }

  void readBody() {
    auto& req = parser_->get();
    if (beast::iequals(req[http::field::expect], "100-continue")) {
      auto go = std::make_shared<http::response<http::empty_body>>(http::status::continue_, 11);
      http::async_write(stream_, *go,
                        [self = shared_from_this(), go](beast::error_code ec, size_t) {
                          if (ec) return self->close();
                          self->readWholeBody();
                        });
      return;
    }
    readWholeBody();
  }

  void readWholeBody() {
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code ec, size_t) {
                       if (ec) return self->failed(ec);
                       self->dispatch();
                     });
  }

  void failed(beast::error_code ec) {
    if (ec == http::error::body_limit) {
      ++server_.tooLarge;
      return refuse(refusal(http::status::payload_too_large, "the body is too large"));
    }
    if (ec == beast::error::timeout) {
      ++server_.timedOut;
      return close();
    }
    if (ec == http::error::end_of_stream || ec == asio::error::eof ||
        ec == asio::error::operation_aborted || ec == asio::error::connection_reset)
      return close();
    refuse(refusal(http::status::bad_request, "malformed request"));
  }

  void dispatch() {
    state_ = State::Handling;
    const auto start = Impl::Clock::now();
    auto request = std::make_shared<httplib::Request>(toRequest(parser_->release()));
    keepAlive_ = keepAliveWanted_;
    auto res = std::make_shared<httplib::Response>();
    const Route* route = nullptr;
    if (server_.answerOnLoop(*request, *res, route, start))
      return write(std::move(*toResponse(*request, *res)));
    auto work = asio::make_work_guard(server_.ioc);
    bool taken = server_.workers.tryPost(
        [self = shared_from_this(), request, res, route, start, work]() mutable {
          self->server_.answerOnWorker(*route, *request, *res, start);
          auto reply = self->toResponse(*request, *res);
          asio::post(self->stream_.get_executor(),
                     [self, reply]() mutable { self->write(std::move(*reply)); });
          work.reset();
        });
    if (!taken) {
      ++server_.refusedBusy;
      refuse(refusal(http::status::service_unavailable, "the server is busy; try again"));
    }
  }

  httplib::Request toRequest(http::request<http::string_body> in) {
    keepAliveWanted_ = in.keep_alive();
    httplib::Request req;
    req.method = std::string(in.method_string());
    req.target = std::string(in.target());
    req.version = in.version() == 10 ? "HTTP/1.0" : "HTTP/1.1";
    for (const auto& field : in)
      req.headers.emplace(std::string(field.name_string()), std::string(field.value()));
    size_t question = req.target.find('?');
    req.path = httplib::detail::decode_url(req.target.substr(0, question), false);
    if (question != std::string::npos)
      httplib::detail::parse_query_text(req.target.substr(question + 1), req.params);
    req.body = std::move(in.body());
    req.remote_addr = TSClientAddress(peer_, forwardedFor(req), server_.limits.trustedProxies);
    req.remote_port = peerPort_;
    return req;
  }

  std::shared_ptr<http::response<http::string_body>> toResponse(const httplib::Request& req,
                                                                httplib::Response& res) {
    auto out = std::make_shared<http::response<http::string_body>>();
    out->result(static_cast<unsigned>(res.status));
    out->version(11);
    for (const auto& [name, value] : res.headers) out->insert(name, value);
    out->body() = std::move(res.body);
    out->keep_alive(keepAlive_ && !server_.stopping);
    out->prepare_payload();
    if (req.method == "HEAD") out->body().clear();
    return out;
  }

  void write(http::response<http::string_body> res) {
    response_ = std::move(res);
    stream_.expires_after(seconds(server_.limits.writeSeconds));
    http::async_write(stream_, response_,
                      [self = shared_from_this()](beast::error_code ec, size_t) {
                        if (ec) return self->close();
                        if (!self->response_.keep_alive()) return self->closeAfterAnswer();
                        self->waitForRequest(true);
                      });
  }

  // Answers by the connection layer itself, then closes.
  void refuse(http::response<http::string_body> res) {
    state_ = State::Handling;
    res.keep_alive(false);
    write(std::move(res));
  }

  // The answer is sent; what the client still sends is read and dropped for a moment, so that
  // closing does not reset the connection before the client has read the answer.
  void closeAfterAnswer() {
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
    stream_.expires_after(std::chrono::seconds(1));
    drain();
  }

  void drain() {
    stream_.async_read_some(asio::buffer(discard_),
                            [self = shared_from_this()](beast::error_code ec, size_t) {
                              if (ec) return self->close();
                              self->drain();
                            });
  }

  void close() {
    if (state_ == State::Closed) return;
    state_ = State::Closed;
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ec);
    stream_.close();
    server_.leave(this);
  }

  Impl& server_;
  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  http::response<http::string_body> response_;
  std::array<char, 4096> discard_{};
  std::string peer_;
  int peerPort_ = -1;
  bool keepAliveWanted_ = true;
  bool keepAlive_ = true;
  State state_ = State::Idle;
};

void TSHttpServer::Impl::enroll(const std::shared_ptr<Connection>& c) {
  std::lock_guard lock(connectionsMutex);
  connections.emplace(c.get(), c);
}

void TSHttpServer::Impl::leave(Connection* c) {
  std::lock_guard lock(connectionsMutex);
  connections.erase(c);
}

void TSHttpServer::Impl::accept() {
  acceptor.async_accept(asio::make_strand(ioc), [this](beast::error_code ec, tcp::socket socket) {
    if (!acceptor.is_open()) return;
    if (ec) {
      // Out of descriptors, most likely: breathe, then go on accepting.
      auto timer = std::make_shared<asio::steady_timer>(ioc, std::chrono::milliseconds(50));
      timer->async_wait([this, timer](beast::error_code) { accept(); });
      return;
    }
    ++open;
    auto c = std::make_shared<Connection>(*this, std::move(socket));
    enroll(c);
    // Past the cap a connection is answered at once and closed: a full server says so rather
    // than queueing it forever.
    if (open > limits.maxConnections) {
      ++refusedFull;
      c->refuseFull();
    } else {
      c->start();
    }
    accept();
  });
}

namespace {

bool isKnownMethod(const std::string& method) {
  static const char* known[] = {"GET", "POST", "PUT", "DELETE", "OPTIONS", "PATCH"};
  return std::find(std::begin(known), std::end(known), method) != std::end(known);
}

}  // namespace

bool TSHttpServer::Impl::answerOnLoop(httplib::Request& req, httplib::Response& res,
                                      const Route*& route, Clock::time_point start) {
  auto done = [&](bool routed) {
    if (res.status == -1) res.status = routed ? 200 : 404;
    if (logger)
      logger(req, res,
             std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count());
    return true;
  };
  const std::string method = req.method == "HEAD" ? "GET" : req.method;
  try {
    if (preRouting && preRouting(req, res)) return done(true);
    route = nullptr;
    for (const auto& r : routes) {
      if (r.matches(method, req)) {
        route = &r;
        break;
      }
    }
    if (!route) {
      if (!isKnownMethod(method)) res.status = 400;
      return done(false);
    }
    if (!route->onLoop) return false;
    // What the handler wrote before it found it would wait is dropped with it.
    httplib::Response before = res;
    try {
      route->handler(req, res);
    } catch (const TSWouldWait&) {
      res = std::move(before);
      return false;
    }
  } catch (...) {
    if (onException) onException(req, res, std::current_exception());
  }
  return done(true);
}

void TSHttpServer::Impl::answerOnWorker(const Route& route, httplib::Request& req,
                                        httplib::Response& res, Clock::time_point start) {
  try {
    route.handler(req, res);
  } catch (...) {
    if (onException) onException(req, res, std::current_exception());
  }
  if (res.status == -1) res.status = 200;
  if (logger)
    logger(req, res,
           std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count());
}

void TSHttpServer::Impl::stop() {
  stopping = true;
  asio::post(ioc, [this] {
    beast::error_code ec;
    acceptor.close(ec);
    std::vector<std::shared_ptr<Connection>> live;
    {
      std::lock_guard lock(connectionsMutex);
      for (auto& [raw, weak] : connections)
        if (auto c = weak.lock()) live.push_back(c);
    }
    for (auto& c : live) c->stopIfWaiting();
  });
}

TSHttpServer::TSHttpServer(TSHttpLimits limits)
    : impl_(std::make_unique<Impl>(std::move(limits))) {}
TSHttpServer::~TSHttpServer() = default;

void TSHttpServer::route(const std::string& method, const std::string& pattern, Handler handler,
                         bool onLoop) {
  impl_->routes.push_back(
      {method, literalStart(pattern), std::regex(pattern), std::move(handler), onLoop});
}
void TSHttpServer::setPreRouting(PreRouting handler) {
  impl_->preRouting = std::move(handler);
}
void TSHttpServer::setExceptionHandler(ExceptionHandler handler) {
  impl_->onException = std::move(handler);
}
void TSHttpServer::setLogger(Logger logger) {
  impl_->logger = std::move(logger);
}

int TSHttpServer::bind(const std::string& host, int port) {
  beast::error_code ec;
  auto address = asio::ip::make_address(host, ec);
  if (ec) return -1;
  tcp::endpoint endpoint(address, static_cast<uint16_t>(port));
  auto& a = impl_->acceptor;
  a.open(endpoint.protocol(), ec);
  if (!ec) a.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) a.bind(endpoint, ec);
  if (!ec) a.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) return -1;
  return a.local_endpoint().port();
}

void TSHttpServer::run() {
  impl_->accept();
  std::vector<std::thread> threads;
  for (size_t i = 1; i < impl_->limits.ioThreads; ++i)
    threads.emplace_back([this] { impl_->ioc.run(); });
  impl_->ioc.run();
  for (auto& t : threads) t.join();
}

void TSHttpServer::stop() {
  impl_->stop();
}

bool TSHttpServer::onEventLoop() const {
  return impl_->ioc.get_executor().running_in_this_thread();
}

TSHttpCounts TSHttpServer::counts() const {
  const Impl& i = *impl_;
  return {i.open, i.idle, i.refusedFull, i.refusedBusy, i.timedOut, i.tooLarge};
}
