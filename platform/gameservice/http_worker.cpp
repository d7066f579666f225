// libcurl's easy interface on the worker thread; one handle, reused, so connections stay open.
#include "platform/gameservice/http_worker.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include "engine/main_queue.h"
#include "platform/gameservice/curl_library.h"

namespace {

// libcurl may call this many times for one body, so each piece is appended. Returning any other
// count than it was given would make libcurl fail the transfer.
size_t collect(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

// Lets a stopping worker cut a transfer short.
int progress(void* stopping, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // A result other than zero makes libcurl abort. The flag is atomic because the destructor sets
  // it from another thread while this one reads it.
  return static_cast<const std::atomic<bool>*>(stopping)->load() ? 1 : 0;
}

}  // namespace

// Trailing slashes go because perform joins the base and the path as they are. The thread starts
// in the body, once every member it uses is initialised.
TSHttpWorker::TSHttpWorker(std::string baseURL, double timeoutSeconds,
                           std::shared_ptr<TSMainQueue> answers)
    : baseURL_(std::move(baseURL)), timeout_(timeoutSeconds), answers_(std::move(answers)) {
  while (!baseURL_.empty() && baseURL_.back() == '/') baseURL_.pop_back();
  thread_ = std::thread([this] { run(); });
}

// The flag is set under the mutex so that the worker cannot test it, miss the notification and
// then sleep. Announced jobs still queued will never answer, so the main queue is told to stop
// expecting them. The job under way has left jobs_ and still posts its own answer. The join comes
// after the lock is released, since the worker needs the mutex to finish.
TSHttpWorker::~TSHttpWorker() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    answers_->forgetExpected(static_cast<int>(
        std::count_if(jobs_.begin(), jobs_.end(), [](const Job& job) { return job.announced(); })));
    jobs_.clear();
  }
  changed_.notify_all();
  thread_.join();
}

void TSHttpWorker::send(TSHttpRequest request, Completion completion) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto due = std::chrono::steady_clock::now() +
               std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                   std::chrono::duration<double>(request.delaySeconds));
    jobs_.push_back({std::move(request), std::move(completion), due});
    // Announced while the mutex is held, so the worker cannot take the job and post its answer
    // before the queue expects it.
    if (jobs_.back().announced()) answers_->expect();
  }
  changed_.notify_all();
}

// With a normal request under way and a poll and a delayed retry queued, this gives 1 + 0 + 1 = 2.
size_t TSHttpWorker::pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  size_t n = busy_;
  for (const auto& job : jobs_) n += job.request.background ? 0 : 1;
  return n;
}

void TSHttpWorker::run() {
  // libcurl's first easy handle sets the library up, here on the worker's own thread.
  TSCurlLibrary library;
  CURL* curl = library.loaded() ? library.easy_init() : nullptr;
  // The loop runs even without a handle, so requests still get an answer, one that carries an
  // error.
  loop(library, curl);
  if (curl) library.easy_cleanup(curl);
}

void TSHttpWorker::loop(const TSCurlLibrary& library, void* curl) {
  for (;;) {
    Job job;
    {
      // The first job that is due, in the order given; a delayed one lets later ones pass.
      std::unique_lock<std::mutex> lock(mutex_);
      for (;;) {
        if (stopping_) return;
        auto now = std::chrono::steady_clock::now();
        auto ready =
            std::find_if(jobs_.begin(), jobs_.end(), [now](const Job& j) { return j.due <= now; });
        if (ready != jobs_.end()) {
          job = std::move(*ready);
          jobs_.erase(ready);
          break;
        }
        if (jobs_.empty()) {
          changed_.wait(lock);
        } else {
          auto next = std::min_element(jobs_.begin(), jobs_.end(), [](const Job& a, const Job& b) {
                        return a.due < b.due;
                      })->due;
          // Sleeps until the earliest due time: with jobs due in 5 and 2 seconds, 2 seconds. A
          // send or the destructor wakes it sooner, and each wake-up checks everything afresh.
          changed_.wait_until(lock, next);
        }
      }
      // Counted under the same lock that took the job off the queue, so pending() cannot see it in
      // neither place.
      if (!job.request.background) ++busy_;
    }
    // Runs without the mutex, so send() and pending() do not wait for the network.
    TSHttpResponse response = perform(library, curl, job.request);
    // The answer is handed over before the job stops counting as pending, so whoever waits for
    // an idle worker sees the answer's effects.
    auto completion = std::move(job.completion);
    auto answer = [completion, response = std::move(response)]() mutable {
      if (completion) completion(std::move(response));
    };
    // Must match the test in send(): each expect() is paired with one postExpected().
    if (job.announced()) {
      answers_->postExpected(std::move(answer));
    } else {
      answers_->post(std::move(answer));
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (!job.request.background) --busy_;
  }
}

TSHttpResponse TSHttpWorker::perform(const TSCurlLibrary& library, void* curl,
                                     const TSHttpRequest& request) {
  TSHttpResponse response;
  if (!curl) {
    response.error = "libcurl is not available";
    return response;
  }
  // Clears the last request's options but keeps the handle's open connections.
  library.easy_reset(curl);
  std::string url = baseURL_ + request.path;
  curl_slist* headers = nullptr;
  headers = library.slist_append(headers, "Content-Type: application/json");
  headers = library.slist_append(headers, "Accept: application/json");
  for (const auto& h : request.headers) headers = library.slist_append(headers, h.c_str());
  library.easy_setopt(curl, CURLOPT_URL, url.c_str());
  library.easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  // Every encoding this libcurl decodes is offered; answers arrive decoded.
  library.easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  library.easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  if (request.method != "GET") {
    // libcurl does not copy the body; it stays valid because the job in loop() outlives the
    // transfer. The explicit size lets a body hold zero bytes.
    library.easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.c_str());
    library.easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
  }
  library.easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout_ * 1000));
  // Connecting gets at most 2 seconds of the whole limit: a timeout of 10 gives 2000 ms, one of
  // 1.5 gives 1500.
  library.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                      static_cast<long>(std::min(timeout_, 2.0) * 1000));
  // Keeps libcurl from using signals for its timeouts, which is unsafe in a process with several
  // threads.
  library.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  library.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  library.easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  library.easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
  // libcurl calls the progress function only when this is 0.
  library.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  library.easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
  library.easy_setopt(curl, CURLOPT_XFERINFODATA, &stopping_);
  CURLcode rc = library.easy_perform(curl);
  // An HTTP error such as 404 is also CURLE_OK here and keeps its status and body. On a failed
  // transfer the status stays 0, and a partly received body is dropped.
  if (rc == CURLE_OK) {
    library.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
  } else {
    response.error = library.easy_strerror(rc);
    response.body.clear();
  }
  // The header list is not copied by libcurl, so it may be freed only after the transfer.
  library.slist_free_all(headers);
  return response;
}
