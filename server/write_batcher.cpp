// The batch loop: take what is queued, one transaction, a savepoint per write, one commit.
#include "server/write_batcher.h"

// Callers queue a write and block on its future while one thread drains the queue and runs each
// batch on the connection. The mutex guards the queue and the stop flag but not the SQL work, so
// new writes can queue during a commit. The thread member is declared last because its loop starts
// at once and uses the others.
TSWriteBatcher::TSWriteBatcher(std::unique_ptr<TSSqlConnection> connection, size_t maxBatch)
    : connection_(std::move(connection)), maxBatch_(maxBatch), thread_([this] { loop(); }) {}

TSWriteBatcher::~TSWriteBatcher() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  arrived_.notify_all();
  thread_.join();
}

std::string TSWriteBatcher::run(std::function<std::string(TSSqlConnection&)> write) {
  std::future<std::string> answer;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back({std::move(write), {}});
    // Taken under the lock, since afterwards the loop may move the entry out of the queue.
    answer = queue_.back().done.get_future();
  }
  arrived_.notify_one();
  return answer.get();
}

void TSWriteBatcher::loop() {
  for (;;) {
    std::deque<TSBatchedWrite> batch;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      arrived_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // Empty here means stopping; writes still queued at shutdown are committed first.
      if (queue_.empty()) return;
      while (!queue_.empty() && batch.size() < maxBatch_) {
        batch.push_back(std::move(queue_.front()));
        queue_.pop_front();
      }
    }
    commitBatch(batch);
  }
}

void TSWriteBatcher::commitBatch(std::deque<TSBatchedWrite>& batch) {
  TSSqlConnection& c = *connection_;
  std::vector<std::string> answers(batch.size());
  std::vector<std::exception_ptr> errors(batch.size());
  try {
    c.begin();
    for (size_t i = 0; i < batch.size(); ++i) {
      c.script("SAVEPOINT w");
      try {
        answers[i] = batch[i].write(c);
        c.script("RELEASE w");
      } catch (...) {
        // This write alone is undone; the others of the batch stand.
        errors[i] = std::current_exception();
        c.script("ROLLBACK TO w");
        // ROLLBACK TO undoes the work but leaves the savepoint open, so it still needs releasing.
        c.script("RELEASE w");
      }
    }
    c.commit();
  } catch (...) {
    try {
      c.rollback();
    } catch (...) {
    }
    // Nothing was committed, so writes that already had an answer fail too.
    for (auto& w : batch) w.done.set_exception(std::current_exception());
    return;
  }
  for (size_t i = 0; i < batch.size(); ++i) {
    if (errors[i])
      batch[i].done.set_exception(errors[i]);
    else
      batch[i].done.set_value(std::move(answers[i]));
  }
}
