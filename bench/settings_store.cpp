// What persisting costs: one flush of a typical settings file (with its fsyncs), loading it
// back, and the digests the saved game and the high score compute.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/digest.h"
#include "engine/xtea.h"
#include "platform/settings/json_settings_store.h"

namespace {

std::filesystem::path benchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tessilo-bench-XXXXXX").string();
  return ::mkdtemp(pattern.data());
}

// About what a game in progress keeps: a saved line of a full board, statistics, a high score.
void fillTypicalStore(TSSettingsStore& store) {
  std::string line = "12345.67.3.18.";
  for (int i = 0; i < 84; ++i) line += "r1c2,";
  line += "." + std::string(40, 'a');
  store.setObject("SavedGame", line);
  TSValue::DictionaryType stats;
  for (int i = 0; i < 20; ++i) stats["stat" + std::to_string(i)] = i * 1000;
  store.setObject("Stats", stats);
  store.setObject("55b7bd4", TSValue::DictionaryType{{"v0", 123456789}, {"v1", 987654321}});
  store.setObject("cd034b7cc", std::string(32, 'f'));
  store.setObject("SoundEnabled", true);
}

void BM_SettingsFlush(benchmark::State& state) {
  auto folder = benchFolder();
  TSJsonSettingsStore store(folder / "settings.json");
  fillTypicalStore(store);
  for (auto _ : state) benchmark::DoNotOptimize(store.synchronize());
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SettingsFlush)->Unit(benchmark::kMicrosecond);

void BM_SettingsLoad(benchmark::State& state) {
  auto folder = benchFolder();
  {
    TSJsonSettingsStore store(folder / "settings.json");
    fillTypicalStore(store);
    store.synchronize();
  }
  for (auto _ : state) {
    TSJsonSettingsStore store(folder / "settings.json");
    benchmark::DoNotOptimize(store.objectForKey("SavedGame"));
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SettingsLoad)->Unit(benchmark::kMicrosecond);

void BM_Sha1OfSavedLine(benchmark::State& state) {
  std::string line(500, 'x');
  for (auto _ : state) benchmark::DoNotOptimize(TSSha1Hex(line));
}
BENCHMARK(BM_Sha1OfSavedLine);

void BM_XteaEncipher(benchmark::State& state) {
  TSXteaBlock block = {0, 12345};
  const TSXteaKey key = {1, 2, 3, 4};
  for (auto _ : state) {
    block = TSXteaEncipher(block, key);
    benchmark::DoNotOptimize(block);
  }
}
BENCHMARK(BM_XteaEncipher);

}  // namespace

BENCHMARK_MAIN();
