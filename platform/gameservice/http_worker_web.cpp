// The browser's transport: emscripten's fetch (an asynchronous XMLHttpRequest), one request at
// a time in the order given, as the desktop's thread makes them. Answers come back between
// frames and are handed to the main queue. A request the browser cannot complete (no server,
// refused by the server's cross-origin rules, over its time limit) is an answer of status 0.
#include <emscripten/eventloop.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "engine/main_queue.h"
#include "platform/gameservice/http_worker.h"

namespace {

using Clock = std::chrono::steady_clock;

// "Name: value" split for the browser, which sets each header by name.
std::pair<std::string, std::string> splitHeader(const std::string& line) {
  const size_t colon = line.find(':');
  if (colon == std::string::npos) return {line, ""};
  size_t value = colon + 1;
  while (value < line.size() && line[value] == ' ') ++value;
  return {line.substr(0, colon), line.substr(value)};
}

// The fetch's answer, copied out before the fetch is closed.
TSHttpResponse responseOf(const emscripten_fetch_t& fetch, double elapsed, double timeout) {
  TSHttpResponse response;
  // Outside HTTP's range (0 above all) the page was given nothing it may read.
  if (fetch.status >= 100 && fetch.status <= 599) {
    response.status = fetch.status;
    if (fetch.data && fetch.numBytes > 0)
      response.body.assign(fetch.data, static_cast<size_t>(fetch.numBytes));
  } else {
    response.error = elapsed >= timeout ? "the service did not answer in time"
                                        : "the service is unreachable or refused this page";
  }
  return response;
}

}  // namespace

// A request under way: the job, and the header texts the fetch reads.
struct TSHttpWorker::Flight {
  TSHttpWorker* worker = nullptr;
  Job job;
  std::vector<std::string> headerTexts;
  std::vector<const char*> headerPointers;
  Clock::time_point started;
  emscripten_fetch_t* fetch = nullptr;  ///< set once emscripten_fetch has returned
  std::optional<TSHttpResponse> early;  ///< an answer given before then (a refused start)

  // Both of the fetch's callbacks; the answer's status tells them apart.
  static void done(emscripten_fetch_t* fetch) {
    auto* flight = static_cast<Flight*>(fetch->userData);
    // Closing a fetch still under way reports it once more: only the first report counts.
    fetch->userData = nullptr;
    if (!flight) return;
    const double elapsed = std::chrono::duration<double>(Clock::now() - flight->started).count();
    TSHttpResponse response = responseOf(*fetch, elapsed, flight->worker->timeout_);
    if (!flight->fetch) {
      flight->early = std::move(response);
      return;
    }
    emscripten_fetch_close(fetch);
    flight->worker->land(flight, std::move(response));
  }
};

TSHttpWorker::TSHttpWorker(std::string baseURL, double timeoutSeconds,
                           std::shared_ptr<TSMainQueue> answers)
    : baseURL_(std::move(baseURL)), timeout_(timeoutSeconds), answers_(std::move(answers)) {
  while (!baseURL_.empty() && baseURL_.back() == '/') baseURL_.pop_back();
}

TSHttpWorker::~TSHttpWorker() {
  stopping_ = true;
  jobs_.clear();
  if (wakeTimer_) emscripten_clear_timeout(wakeTimer_);
  if (flight_ && flight_->fetch) {
    flight_->fetch->userData = nullptr;  // its answer is dropped, as a stopping thread's is
    emscripten_fetch_close(flight_->fetch);
  }
  delete flight_;
}

void TSHttpWorker::send(TSHttpRequest request, Completion completion) {
  auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                std::chrono::duration<double>(request.delaySeconds));
  jobs_.push_back({std::move(request), std::move(completion), due});
  pump();
}

size_t TSHttpWorker::pending() const {
  size_t n = busy_;
  for (const auto& job : jobs_) n += job.request.background ? 0 : 1;
  return n;
}

// Starts the first job that is due, in the order given (a delayed one lets later ones pass),
// or sets a timer for the one due soonest.
void TSHttpWorker::pump() {
  if (stopping_ || flight_) return;
  if (wakeTimer_) {
    emscripten_clear_timeout(wakeTimer_);
    wakeTimer_ = 0;
  }
  const auto now = Clock::now();
  auto ready =
      std::find_if(jobs_.begin(), jobs_.end(), [now](const Job& j) { return j.due <= now; });
  if (ready != jobs_.end()) {
    Job job = std::move(*ready);
    jobs_.erase(ready);
    start(std::move(job));
    return;
  }
  if (jobs_.empty()) return;
  const auto next = std::min_element(jobs_.begin(), jobs_.end(), [](const Job& a, const Job& b) {
                      return a.due < b.due;
                    })->due;
  const double wait = std::chrono::duration<double, std::milli>(next - now).count();
  wakeTimer_ = emscripten_set_timeout(
      [](void* self) {
        auto* worker = static_cast<TSHttpWorker*>(self);
        worker->wakeTimer_ = 0;
        worker->pump();
      },
      std::max(wait, 1.0), this);
}

void TSHttpWorker::start(Job job) {
  auto* flight = new Flight;
  flight->worker = this;
  flight->job = std::move(job);
  flight->started = Clock::now();
  const TSHttpRequest& request = flight->job.request;
  std::vector<std::string> lines = {"Content-Type: application/json", "Accept: application/json"};
  lines.insert(lines.end(), request.headers.begin(), request.headers.end());
  for (const auto& line : lines) {
    auto [name, value] = splitHeader(line);
    flight->headerTexts.push_back(std::move(name));
    flight->headerTexts.push_back(std::move(value));
  }
  for (const auto& text : flight->headerTexts) flight->headerPointers.push_back(text.c_str());
  flight->headerPointers.push_back(nullptr);

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strncpy(attr.requestMethod, request.method.c_str(), sizeof attr.requestMethod - 1);
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.requestHeaders = flight->headerPointers.data();
  if (request.method != "GET") {
    attr.requestData = request.body.data();
    attr.requestDataSize = request.body.size();
  }
  attr.timeoutMSecs = static_cast<uint32_t>(timeout_ * 1000);
  attr.userData = flight;
  attr.onsuccess = Flight::done;
  attr.onerror = Flight::done;
  if (!request.background) ++busy_;
  flight_ = flight;
  const std::string url = baseURL_ + request.path;
  emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
  if (fetch && !flight->early) {
    flight->fetch = fetch;
    return;
  }
  TSHttpResponse refused = flight->early.value_or(TSHttpResponse{});
  if (refused.error.empty()) refused.error = "the browser refused the request";
  if (fetch) {
    fetch->userData = nullptr;
    emscripten_fetch_close(fetch);
  }
  land(flight, std::move(refused));
}

// Hands the answer to the main queue before the job stops counting as pending, as the desktop
// worker does, then starts the next job.
void TSHttpWorker::land(Flight* flight, TSHttpResponse response) {
  flight_ = nullptr;
  auto completion = std::move(flight->job.completion);
  answers_->post([completion, response = std::move(response)]() mutable {
    if (completion) completion(std::move(response));
  });
  if (!flight->job.request.background) --busy_;
  delete flight;
  pump();
}

void TSHttpWorker::run() {}

void TSHttpWorker::loop(const TSCurlLibrary&, void*) {}

TSHttpResponse TSHttpWorker::perform(const TSCurlLibrary&, void*, const TSHttpRequest&) {
  return {};
}
