// Small free functions the whole game shares: random numbers in the shapes the rules need, the
// device class and its scale factor, the sound switch and effect playback, the saved-game test.
// Each takes the piece of the game's context it reads.
#pragma once

#include <cstdint>
#include <string>

#include "engine/device.h"
#include "engine/geometry.h"

class TSRandomSource;
class TSSettingsStore;
struct TSEngineContext;

/// The settings key of the sound switch (a bool; missing means on).
inline constexpr const char* kTSSoundEnabledKey = "SoundEnabled";
/// The settings key of the saved game line (a text).
inline constexpr const char* kTSSavedGameKey = "SavedGame";

/// A uniform integer from 0 to n - 1 (R mod n); 0 when n is 0, without drawing.
uint32_t TSRandomBelow(TSRandomSource& random, uint32_t n);
/// A uniform integer from a to b inclusive, in 32-bit wrapping arithmetic; a when b + 1 == a,
/// without drawing.
int32_t TSRandomInRange(TSRandomSource& random, int32_t a, int32_t b);
/// A uniform fraction in [0, 1]: R * 2^-32 rounded to single precision (the largest R gives 1).
float TSRandomFraction(TSRandomSource& random);
/// (b - a) * u + a in single precision, u from `TSRandomFraction`.
float TSRandomFloatInRange(TSRandomSource& random, float a, float b);
/// True with probability p (u <= p); false when p is 0, without drawing.
bool TSRandomChance(TSRandomSource& random, float p);

/// Whether sound effects play: the stored switch, on when missing or unreadable.
bool TSSoundEnabled(const TSSettingsStore& store);
/// Turns effects on or off and stores the switch (without flushing the store).
void TSSetSoundEnabled(TSSettingsStore& store, bool enabled);
/// Plays an effect at volume 1, pitch 1, pan 0, no loop, when sound is on.
void TSPlayEffect(const TSEngineContext& context, const std::string& file);
/// Plays an effect through the context's audio engine when sound is on; nothing otherwise.
void TSPlayEffectWithParams(const TSEngineContext& context, const std::string& file, float volume,
                            float pitch, float pan, bool loop);

/// The device class is a tablet.
inline bool TSIsTablet(TSDeviceClass deviceClass) {
  return deviceClass == TSDeviceClassTablet;
}
/// 2 on a tablet, 1 on a phone.
inline float TSScaleFactor(TSDeviceClass deviceClass) {
  return TSIsTablet(deviceClass) ? 2.0f : 1.0f;
}
/// v times the scale factor.
inline float TSScaled(TSDeviceClass deviceClass, float v) {
  return v * TSScaleFactor(deviceClass);
}
/// (w, h) times the scale factor.
inline TSSize TSScaledSize(TSDeviceClass deviceClass, float w, float h) {
  return {w * TSScaleFactor(deviceClass), h * TSScaleFactor(deviceClass)};
}

/// The settings store holds a text (even an empty one) under "SavedGame".
bool TSSavedGameExists(const TSSettingsStore& store);
/// Removes "SavedGame" and flushes the store at once.
void TSRemoveSavedGame(TSSettingsStore& store);
