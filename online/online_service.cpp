// The parts of the online service that a service may leave as they are.
#include "online/online_service.h"

#include "engine/main_queue.h"

TSMainQueue& TSOnlineService::answerQueue() const {
  return TSMainQueue::shared();
}

// Having no descriptions counts as success: the list is empty and there is no error, unlike the
// defaults below that answer notSupported().
void TSOnlineService::loadAchievementDescriptions(DescriptionsCompletion completion) {
  // The task owns the completion, because the parameter is gone by the time the queue runs it.
  TSMainQueue::shared().post([completion = std::move(completion)] {
    // A caller may pass an empty completion; calling an empty std::function would throw.
    if (completion) completion({}, std::nullopt);
  });
}

namespace {

TSServiceError notSupported() {
  return {TSServiceErrorNotSupported, "This service does not do that"};
}

}  // namespace

void TSOnlineService::loadScores(const std::string& leaderboardID, TSLeaderboardScope scope,
                                 ScoresCompletion completion) {
  // The friends scope has an answer in every concrete service, since loadFriendScores is pure
  // virtual. The other scopes fail unless a service overrides this method.
  if (scope == TSLeaderboardScopeFriends) {
    loadFriendScores(leaderboardID, std::move(completion));
    // The completion has been moved away, so falling through would post an empty one.
    return;
  }
  TSMainQueue::shared().post([completion = std::move(completion)] {
    if (completion) completion({}, notSupported());
  });
}

void TSOnlineService::addFriend(const std::string&, FriendCompletion completion) {
  TSMainQueue::shared().post([completion = std::move(completion)] {
    // No player goes with the error, as the code was never looked up.
    if (completion) completion(std::nullopt, notSupported());
  });
}

void TSOnlineService::removeFriend(const TSFriend&, Completion completion) {
  TSMainQueue::shared().post([completion = std::move(completion)] {
    if (completion) completion(notSupported());
  });
}

void TSOnlineService::loadFriends(FriendsCompletion completion) {
  TSMainQueue::shared().post([completion = std::move(completion)] {
    if (completion) completion({}, notSupported());
  });
}

void TSOnlineService::loadDailyBoard(const std::string&, DailyCompletion completion) {
  TSMainQueue::shared().post([completion = std::move(completion)] {
    if (completion) completion({}, notSupported());
  });
}

void TSOnlineService::loadKeptRecording(const std::string&, const std::string&,
                                        RecordingCompletion completion) {
  TSMainQueue::shared().post([completion = std::move(completion)] {
    // The empty recording only fills the argument; the error is what tells the caller that nothing
    // was loaded.
    if (completion) completion({}, notSupported());
  });
}
