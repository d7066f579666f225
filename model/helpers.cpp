// The shared helpers. The three cached values below are filled on first use and kept for the
// whole process, as the rest of the game expects; `TSResetHelperCaches` exists for tests.
#include "model/helpers.h"

#include "engine/audio.h"
#include "engine/device.h"
#include "engine/random_source.h"
#include "engine/settings_store.h"

namespace {

constexpr int32_t kSoundNotRead = 2;

int32_t soundSwitch = kSoundNotRead;  // 2 not read yet, 1 on, 0 off
bool isTablet = false;
bool isTabletComputed = false;
int32_t scaleFactor = 0;  // 0 not computed yet

uint32_t draw() {
  return TSRandomSource::shared().next();
}

// A missing switch means on; so does a value of a kind that is no bool or number.
void readSoundSwitchOnDemand() {
  if (soundSwitch != kSoundNotRead) return;
  auto stored = TSSettingsStore::standard().objectForKey(kTSSoundEnabledKey);
  soundSwitch = (!stored || stored->boolValue(true)) ? 1 : 0;
}

}  // namespace

uint32_t TSRandomBelow(uint32_t n) {
  return n == 0 ? 0 : draw() % n;
}

int32_t TSRandomInRange(int32_t a, int32_t b) {
  auto ua = static_cast<uint32_t>(a);
  auto ub = static_cast<uint32_t>(b);
  if (ub + 1 == ua) return a;
  return static_cast<int32_t>(ua + draw() % (ub + 1 - ua));
}

float TSRandomFraction() {
  return static_cast<float>(static_cast<double>(draw()) * 0x1p-32);
}

float TSRandomFloatInRange(float a, float b) {
  return (b - a) * TSRandomFraction() + a;
}

bool TSRandomChance(float p) {
  if (p == 0) return false;
  return TSRandomFraction() <= p;
}

bool TSSoundEnabled() {
  readSoundSwitchOnDemand();
  return soundSwitch == 1;
}

void TSSetSoundEnabled(bool enabled) {
  readSoundSwitchOnDemand();
  soundSwitch = enabled ? 1 : 0;
  TSSettingsStore::standard().setObject(kTSSoundEnabledKey, soundSwitch == 1);
}

void TSPlayEffect(const std::string& file) {
  TSPlayEffectWithParams(file, 1.0f, 1.0f, 0.0f, false);
}

void TSPlayEffectWithParams(const std::string& file, float volume, float pitch, float pan,
                            bool loop) {
  readSoundSwitchOnDemand();
  if (soundSwitch == 1) TSAudioEngine::shared().playEffect(file, volume, pitch, pan, loop);
}

bool TSIsTablet() {
  if (!isTabletComputed) {
    auto deviceClass = TSCurrentDeviceClass();
    isTablet = deviceClass && *deviceClass == TSDeviceClassTablet;
    isTabletComputed = true;
  }
  return isTablet;
}

float TSScaleFactor() {
  if (scaleFactor == 0) scaleFactor = TSIsTablet() ? 2 : 1;
  return static_cast<float>(scaleFactor);
}

float TSScaled(float v) {
  return v * TSScaleFactor();
}

TSSize TSScaledSize(float w, float h) {
  return {w * TSScaleFactor(), h * TSScaleFactor()};
}

bool TSSavedGameExists() {
  auto stored = TSSettingsStore::standard().objectForKey(kTSSavedGameKey);
  return stored && stored->isText();
}

void TSRemoveSavedGame() {
  TSSettingsStore& store = TSSettingsStore::standard();
  store.removeObjectForKey(kTSSavedGameKey);
  store.synchronize();
}

void TSResetHelperCaches() {
  soundSwitch = kSoundNotRead;
  isTablet = false;
  isTabletComputed = false;
  scaleFactor = 0;
}
