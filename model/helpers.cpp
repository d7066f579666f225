// The shared helpers.
#include "model/helpers.h"

#include "engine/engine_context.h"

// Turns raw 32-bit draws into the ranges, fractions and chances the rules need, and keeps the
// sound switch and the saved game in the settings store. Calls given the same source share its
// sequence, so a skipped draw shifts the results that follow. Effects read the stored switch at
// each call, so a change applies from the next sound.
uint32_t TSRandomBelow(TSRandomSource& random, uint32_t n) {
  return n == 0 ? 0 : random.next() % n;
}

int32_t TSRandomInRange(TSRandomSource& random, int32_t a, int32_t b) {
  auto ua = static_cast<uint32_t>(a);
  auto ub = static_cast<uint32_t>(b);
  // The span ub + 1 - ua is 0 here and the modulo would divide by zero. For 2 to 5 the span is 4.
  if (ub + 1 == ua) return a;
  return static_cast<int32_t>(ua + random.next() % (ub + 1 - ua));
}

float TSRandomFraction(TSRandomSource& random) {
  return static_cast<float>(static_cast<double>(random.next()) * 0x1p-32);
}

float TSRandomFloatInRange(TSRandomSource& random, float a, float b) {
  return (b - a) * TSRandomFraction(random) + a;
}

bool TSRandomChance(TSRandomSource& random, float p) {
  // Without this test a draw of 0 would still pass, since the comparison below is inclusive.
  if (p == 0) return false;
  return TSRandomFraction(random) <= p;
}

// A missing switch means on; so does a value of a kind that is no bool or number.
bool TSSoundEnabled(const TSSettingsStore& store) {
  auto stored = store.objectForKey(kTSSoundEnabledKey);
  return !stored || stored->boolValue(true);
}

void TSSetSoundEnabled(TSSettingsStore& store, bool enabled) {
  store.setObject(kTSSoundEnabledKey, enabled);
}

void TSPlayEffect(const TSEngineContext& context, const std::string& file) {
  TSPlayEffectWithParams(context, file, 1.0f, 1.0f, 0.0f, false);
}

void TSPlayEffectWithParams(const TSEngineContext& context, const std::string& file, float volume,
                            float pitch, float pan, bool loop) {
  if (TSSoundEnabled(*context.settings)) context.audio->playEffect(file, volume, pitch, pan, loop);
}

bool TSSavedGameExists(const TSSettingsStore& store) {
  auto stored = store.objectForKey(kTSSavedGameKey);
  return stored && stored->isText();
}

void TSRemoveSavedGame(TSSettingsStore& store) {
  store.removeObjectForKey(kTSSavedGameKey);
  store.synchronize();
}
