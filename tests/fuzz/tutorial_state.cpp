// Fuzz target: the stored tutorial state. Whatever is stored, the tutorial starts with its
// events and writes back a map of flags that gives the same state again.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/engine_context.h"
#include "engine/settings_store.h"
#include "fuzz_value.h"
#include "presentation/tutorial_node.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto store = std::make_shared<TSMemorySettingsStore>();
  auto context =
      std::make_shared<TSEngineContext>(TSHeadlessEngineContext(TSDeviceClassPhone, 0, nullptr));
  context->settings = store;
  TSValue stored = TSFuzzValue({reinterpret_cast<const char*>(data), size});
  store->setObject(kTSTutorialStateKey, stored);

  auto tutorial = TSTutorialNode::tutorialWithSize(context, {320, 568}, nullptr);
  for (const auto& event : tutorial->allEvents()) {
    bool expected = stored.isDictionary() && stored[event->eventID()].boolValue();
    if (event->passed() != expected) std::abort();
  }
  tutorial->synchronize();
  std::optional<TSValue> written = store->objectForKey(kTSTutorialStateKey);
  if (!written || !written->isDictionary()) std::abort();
  for (const auto& [id, flag] : written->dictionaryValue()) {
    if (!flag.isBool()) std::abort();
  }
  auto again = TSTutorialNode::tutorialWithSize(context, {320, 568}, nullptr);
  if (again->eventsPassed() != tutorial->eventsPassed()) std::abort();
  return 0;
}
