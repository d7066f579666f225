// Small free functions the whole game shares: random numbers in the shapes the rules need, the
// device class and its scale factor, the sound switch and effect playback, the saved-game test.
#pragma once

#include <cstdint>
#include <string>

#include "engine/geometry.h"

/// The settings key of the sound switch (a bool; missing means on).
inline constexpr const char* kTSSoundEnabledKey = "SoundEnabled";
/// The settings key of the saved game line (a text).
inline constexpr const char* kTSSavedGameKey = "SavedGame";

/// A uniform integer from 0 to n - 1 (R mod n); 0 when n is 0, without drawing.
uint32_t TSRandomBelow(uint32_t n);
/// A uniform integer from a to b inclusive, in 32-bit wrapping arithmetic; a when b + 1 == a,
/// without drawing.
int32_t TSRandomInRange(int32_t a, int32_t b);
/// A uniform fraction in [0, 1]: R * 2^-32 rounded to single precision (the largest R gives 1).
float TSRandomFraction();
/// (b - a) * u + a in single precision, u from `TSRandomFraction`.
float TSRandomFloatInRange(float a, float b);
/// True with probability p (u <= p); false when p is 0, without drawing.
bool TSRandomChance(float p);

/// Whether sound effects play; read from the settings store on first use.
bool TSSoundEnabled();
/// Turns effects on or off and stores the switch (without flushing the store).
void TSSetSoundEnabled(bool enabled);
/// Plays an effect at volume 1, pitch 1, pan 0, no loop, when sound is on.
void TSPlayEffect(const std::string& file);
/// Plays an effect through the shared audio engine when sound is on; nothing otherwise.
void TSPlayEffectWithParams(const std::string& file, float volume, float pitch, float pan,
                            bool loop);

/// The device is a tablet; found once from the device class the program set.
bool TSIsTablet();
/// 2 on a tablet, 1 on a phone; found once.
float TSScaleFactor();
/// v times the scale factor.
float TSScaled(float v);
/// (w, h) times the scale factor.
TSSize TSScaledSize(float w, float h);

/// The settings store holds a text (even an empty one) under "SavedGame".
bool TSSavedGameExists();
/// Removes "SavedGame" and flushes the store at once.
void TSRemoveSavedGame();

/// Forgets the three cached values (sound switch, tablet flag, scale factor) so a test can start
/// from a fresh process's state.
void TSResetHelperCaches();
