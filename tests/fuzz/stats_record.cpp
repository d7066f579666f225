// Fuzz target: the stored statistics record. Whatever is stored, the manager counts every colour
// inside its nine entries, and what it writes loads back to the same fields.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <numeric>

#include "engine/settings_store.h"
#include "fuzz_value.h"
#include "services/stats_manager.h"

namespace {

// Hands the manager a stored record made from the fuzz input and aborts when one of its rules
// breaks. The in-memory store becomes the standard one before the shared manager is reset and
// initialized, so that the manager starts from the fuzzed record. Colours, a combo and a game end
// are then counted, and synchronize writes the record, whose form is checked. fieldsOf keeps a
// snapshot of the first manager, which a second one started on the same store must equal.
struct Fields {
  uint32_t totalPoints, lastPoints, maxComboSize, numberOfGames, numberOfTurns, maxLevel;
  float averageLevel;
  std::vector<uint32_t> orbs;
  friend bool operator==(const Fields&, const Fields&) = default;
};

Fields fieldsOf(const TSStatsManager& m) {
  return {m.totalPoints(),   m.lastPoints(), m.maxComboSize(), m.numberOfGames(),
          m.numberOfTurns(), m.maxLevel(),   m.averageLevel(), m.destroyedOrbs()};
}

// The written record keeps the stored form: six whole numbers, a real and nine counts.
bool hasStoredForm(const TSValue& record) {
  for (const char* key : {"TotalPoints", "LastPoints", "MaxComboSize", "NumberOfGames",
                          "NumberOfTurns", "MaxLevel"}) {
    if (!record[key].isInteger()) return false;
  }
  const TSValue& orbs = record["OrbsDestroyed"];
  // An average that happens to be whole, such as 3, must still be stored as a real.
  return record["AverageLevel"].isReal() && orbs.isList() &&
         orbs.listValue().size() == TSStatsManager::kColorCount;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto store = std::make_shared<TSMemorySettingsStore>();
  store->setObject("Stats", TSFuzzValue({reinterpret_cast<const char*>(data), size}));

  auto stats = std::make_shared<TSStatsManager>(store);
  stats->initialize();
  for (int32_t color = -2; color <= 10; ++color) {
    stats->destroyedOrbOfColor(color);
    stats->orbsDestroyedForColor(color);
  }
  std::vector<uint32_t> orbs = stats->destroyedOrbs();
  if (orbs.size() != TSStatsManager::kColorCount) std::abort();
  if (std::accumulate(orbs.begin(), orbs.end(), uint32_t{0}) != stats->totalOrbsDestroyed()) {
    std::abort();
  }
  stats->comboOfSize(4);
  stats->endGameWithPoints(1200, 3);
  stats->synchronize();
  if (!hasStoredForm(*store->objectForKey("Stats"))) std::abort();
  Fields written = fieldsOf(*stats);

  auto reloaded = std::make_shared<TSStatsManager>(store);
  reloaded->initialize();
  if (!(fieldsOf(*reloaded) == written)) std::abort();
  return 0;
}
