// Fuzz target: the stored high score entries. Whatever is stored, reading gives a score whose
// entries are then consistent: a second read finds the same score and repairs nothing.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/digest.h"
#include "engine/settings_store.h"
#include "fuzz_value.h"
#include "services/scores_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto store = std::make_shared<TSMemorySettingsStore>();
  TSValue input = TSFuzzValue({reinterpret_cast<const char*>(data), size});
  // A dictionary is the whole store; any other value stands for the enciphered entry alone.
  if (input.isDictionary()) {
    for (const auto& [key, value] : input.dictionaryValue()) store->setObject(key, value);
  } else {
    store->setObject("55b7bd4", input);
  }

  auto manager = std::make_shared<TSScoresManager>(store);
  uint32_t score = manager->readScoreFromDefaults();
  int writes = store->synchronizeCount();
  if (manager->readScoreFromDefaults() != score || store->synchronizeCount() != writes) {
    std::abort();
  }
  if (store->stringForKey("cd034b7cc") != TSMd5Hex(std::to_string(score))) std::abort();
  return 0;
}
