// The submission board and the verification budget.
#include "server/score_submissions.h"

#include <algorithm>

#include "server/service_store.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kHour = std::chrono::hours(1);
constexpr auto kAnswersKept = std::chrono::hours(1);

}  // namespace

std::string TSSubmissionBoard::open(const std::string& playerID, const std::string& key,
                                    uint32_t game) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Expiry happens only when a submission is opened, so an answer may outlive its hour until the
  // next one arrives. Entries without an answer are not removed by age.
  forgetOld(Clock::now());
  std::string id = TSRandomHex(16);
  // The empty answer marks the submission as still under way; this is what pending and verifying
  // test for.
  entries_[id] = {playerID, key, game, std::nullopt, {}};
  return id;
}

bool TSSubmissionBoard::verifying(const std::string& playerID, uint32_t game) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& [id, e] : entries_)
    if (!e.answer && e.playerID == playerID && e.game == game) return true;
  return false;
}

std::optional<std::string> TSSubmissionBoard::pending(const std::string& playerID,
                                                      const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& [id, e] : entries_)
    if (!e.answer && e.playerID == playerID && e.key == key) return id;
  return std::nullopt;
}

void TSSubmissionBoard::finish(const std::string& id, TSSubmissionAnswer answer) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = entries_.find(id);
    // The submission may have been dropped meanwhile; its answer is then discarded.
    if (it == entries_.end()) return;
    it->second.answer = std::move(answer);
    it->second.finished = Clock::now();
  }
  // Waiters for different ids share this one condition variable, so all are woken and each checks
  // its own entry; waking just one could pick a waiter for another id.
  finished_.notify_all();
}

void TSSubmissionBoard::drop(const std::string& id) {
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.erase(id);
}

std::optional<TSSubmissionAnswer> TSSubmissionBoard::wait(const std::string& id, double seconds) {
  std::unique_lock<std::mutex> lock(mutex_);
  const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(seconds));
  std::optional<TSSubmissionAnswer> answer;
  // The entry is looked up again at each check, because the map can change while the wait has
  // released the lock. An unknown id ends the wait at once, so an empty result means either that
  // time ran out or that there is no such submission.
  finished_.wait_until(lock, until, [&] {
    auto it = entries_.find(id);
    if (it != entries_.end() && it->second.answer) answer = it->second.answer;
    return it == entries_.end() || answer.has_value();
  });
  return answer;
}

bool TSSubmissionBoard::owns(const std::string& id, const std::string& playerID,
                             std::optional<TSSubmissionAnswer>* answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = entries_.find(id);
  // An unknown id and another player's id give the same result, and the caller's answer is left
  // untouched.
  if (it == entries_.end() || it->second.playerID != playerID) return false;
  *answer = it->second.answer;
  return true;
}

// Answers are kept an hour after they were given; the wait of a request is far shorter.
void TSSubmissionBoard::forgetOld(Clock::time_point now) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.answer && now - it->second.finished > kAnswersKept)
      it = entries_.erase(it);
    else
      ++it;
  }
}

TSVerificationBudget::Reservation TSVerificationBudget::reserve(const std::string& playerID,
                                                                double seconds) {
  // Without a limit the reservation is empty with a wait of 0, which callers read as admitted.
  if (perHour_ <= 0) return {};
  std::lock_guard<std::mutex> lock(mutex_);
  const auto now = Clock::now();
  // Windows of players gone for an hour are forgotten, so the table stays small.
  if (windows_.size() > 4096)
    std::erase_if(windows_, [&](const auto& w) { return now - w.second.start >= kHour; });
  // An existing window is left as it is; fresh tells whether this call created it.
  auto [it, fresh] = windows_.try_emplace(playerID, Window{now, 0});
  Window& window = it->second;
  if (!fresh && now - window.start >= kHour) window = {now, 0};
  // With 120 seconds an hour, a first job of 200 is admitted because nothing is spent yet, and a
  // following job of 10 is refused. Jobs of 60 and 60 both fit, since reaching the limit exactly
  // is allowed. The wait is raised to at least one second, so a refusal cannot look like an
  // admission.
  if (window.spent > 0 && window.spent + seconds > perHour_)
    return {std::max(std::chrono::duration<double>(window.start + kHour - now).count(), 1.0), 0,
            window.start};
  window.spent += seconds;
  return {0, seconds, window.start};
}

void TSVerificationBudget::settle(const std::string& playerID, const Reservation& reservation,
                                  double used) {
  if (perHour_ <= 0 || reservation.wait > 0) return;
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = windows_.find(playerID);
  // The start time identifies the hour. If a new window has replaced the one reserved in, a
  // correction here would alter spending the reservation was never part of.
  if (it == windows_.end() || it->second.start != reservation.hour) return;
  // Replaces the reserved amount with the real one: 60 reserved and 10 used turns a total of 60
  // into 10. Use beyond the reservation is added as well.
  it->second.spent = std::max(0.0, it->second.spent + used - reservation.seconds);
}
