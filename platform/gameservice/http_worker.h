// One background thread that makes HTTP requests with libcurl (opened by that thread), one at a
// time in the order given, and hands each answer to the main queue. Every request has a time limit,
// so nothing waits on the network for long, and the main thread never waits at all. The browser
// build has no threads: there the browser's own asynchronous requests take the thread's place, with
// the same order, limits and answers (http_worker_web.cpp).
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TSCurlLibrary;

/// A request relative to the worker's base address.
struct TSHttpRequest {
  std::string method = "GET";
  std::string path;
  std::string body;
  std::vector<std::string> headers;  ///< "Name: value"
  double delaySeconds = 0;           ///< wait this long before sending (retries, polls)
  bool background = false;           ///< a poll: not counted as pending
};

class TSMainQueue;

/// What came back; `status` 0 when no answer came (refused, timed out, unreachable).
struct TSHttpResponse {
  long status = 0;
  std::string body;
  std::string error;
  bool answered() const { return status > 0; }
};

/// The worker thread and its queue.
class TSHttpWorker {
 public:
  using Completion = std::function<void(TSHttpResponse)>;

  /// A worker for the service at `baseURL`, with a time limit per request, handing its answers
  /// to `answers`.
  TSHttpWorker(std::string baseURL, double timeoutSeconds, std::shared_ptr<TSMainQueue> answers);
  /// Stops the thread; requests not yet made are dropped, the one under way is cut short.
  ~TSHttpWorker();
  TSHttpWorker(const TSHttpWorker&) = delete;
  TSHttpWorker& operator=(const TSHttpWorker&) = delete;

  /// Queues a request; its completion runs later on the answer queue.
  void send(TSHttpRequest request, Completion completion);
  /// Requests queued or under way, polls left out.
  size_t pending() const;
  const std::string& baseURL() const { return baseURL_; }

 private:
  struct Job {
    TSHttpRequest request;
    Completion completion;
    std::chrono::steady_clock::time_point due;
    /// Sent at once and not a poll: its answer is announced to the main queue.
    bool announced() const { return !request.background && request.delaySeconds <= 0; }
  };
  void run();
  void loop(const TSCurlLibrary& library, void* curl);
  TSHttpResponse perform(const TSCurlLibrary& library, void* curl, const TSHttpRequest& request);

  std::string baseURL_;
  double timeout_;
  std::shared_ptr<TSMainQueue> answers_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> jobs_;
  size_t busy_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
  // The browser's transport: the request under way and the timer that wakes a delayed one.
  struct Flight;
  Flight* flight_ = nullptr;
  long wakeTimer_ = 0;
  void pump();
  void start(Job job);
  void land(Flight* flight, TSHttpResponse response);
};
