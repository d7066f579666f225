// The parts of the online service that a service may leave as they are.
#include "engine/online_service.h"

#include "engine/main_queue.h"

// Gives default answers for the optional service calls by posting a closure to the main queue, so
// even an answer known at once arrives later. Refusals share one not-supported error, while absent
// achievement descriptions count as an empty success. Closures capture just the completion, never
// the service, so they stay valid if the service is destroyed first.
void TSOnlineService::loadAchievementDescriptions(DescriptionsCompletion completion) {
  TSMainQueue::shared().post([completion = std::move(completion)] {
    if (completion) completion({}, std::nullopt);
  });
}
