// The browser build has no libcurl and no threads: every request is answered as unreachable,
// on the main queue as on the desktop, so the network client keeps its reports queued and the
// game plays on. (A fetch-based transport would take this file's place.)
#include "platform/gameservice/http_worker.h"

#include "engine/main_queue.h"

TSHttpWorker::TSHttpWorker(std::string baseURL, double timeoutSeconds)
    : baseURL_(std::move(baseURL)), timeout_(timeoutSeconds) {}

TSHttpWorker::~TSHttpWorker() = default;

void TSHttpWorker::send(TSHttpRequest, Completion completion) {
  TSMainQueue::shared().post([completion = std::move(completion)] {
    TSHttpResponse response;
    response.error = "this build has no network client";
    if (completion) completion(std::move(response));
  });
}

size_t TSHttpWorker::pending() const {
  return 0;
}

void TSHttpWorker::run() {}

void TSHttpWorker::loop(void*) {}

TSHttpResponse TSHttpWorker::perform(void*, const TSHttpRequest&) {
  return {};
}
