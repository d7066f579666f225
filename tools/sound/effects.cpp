// The game's effect sounds.
#include "effects.h"

#include <cmath>

namespace {

// Equal-tempered pitch of a note `semitones` away from A4.
double note(double semitones) {
  return 440.0 * std::pow(2.0, semitones / 12.0);
}

// A soft pop; the game raises its pitch with the size of a combo.
TSSound orbsDestroyed() {
  TSSound s(0.24);
  TSAddTone(
      s, {.length = 0.22, .fromHz = 520, .toHz = 660, .gain = 0.8, .attack = 0.003, .decay = 0.07});
  TSAddTone(s, {.length = 0.12,
                .fromHz = 1040,
                .toHz = 1320,
                .gain = 0.25,
                .attack = 0.002,
                .decay = 0.035});
  TSAddNoise(s, 0, 0.02, 0.25, 0.004, 6000, 11);
  return s;
}

// A rising sweep with two sparkles: something extra arrives.
TSSound extraSpawn() {
  TSSound s(0.42);
  TSAddTone(s, {.length = 0.32,
                .fromHz = 280,
                .toHz = 1100,
                .gain = 0.6,
                .attack = 0.02,
                .decay = 0.25,
                .shape = TSTone::Triangle});
  TSAddTone(s, {.start = 0.2,
                .length = 0.2,
                .fromHz = note(15),
                .toHz = note(15),
                .gain = 0.25,
                .decay = 0.07});
  TSAddTone(s, {.start = 0.26,
                .length = 0.16,
                .fromHz = note(20),
                .toHz = note(20),
                .gain = 0.2,
                .decay = 0.06});
  return s;
}

// A bright major arpeggio.
TSSound levelUp() {
  TSSound s(0.9);
  const double steps[] = {3, 7, 10, 15};  // C5 E5 G5 C6
  for (int i = 0; i < 4; ++i) {
    const bool last = i == 3;
    const double f = note(steps[i]);
    TSAddTone(s, {.start = i * 0.09,
                  .length = last ? 0.55 : 0.3,
                  .fromHz = f,
                  .toHz = f,
                  .gain = 0.45,
                  .attack = 0.005,
                  .decay = last ? 0.22 : 0.1,
                  .shape = TSTone::Triangle});
    TSAddTone(s, {.start = i * 0.09,
                  .length = last ? 0.45 : 0.2,
                  .fromHz = 2 * f,
                  .toHz = 2 * f,
                  .gain = 0.12,
                  .decay = last ? 0.15 : 0.06});
  }
  return s;
}

// A slow falling minor figure that settles low.
TSSound endGame() {
  TSSound s(1.5);
  const double steps[] = {-2, -6, -9, -14};  // G4 Eb4 C4 G3
  for (int i = 0; i < 4; ++i) {
    const bool last = i == 3;
    const double f = note(steps[i]);
    TSAddTone(s, {.start = i * 0.2,
                  .length = last ? 0.7 : 0.4,
                  .fromHz = f,
                  .toHz = last ? f * 0.97 : f,
                  .gain = 0.5,
                  .attack = 0.01,
                  .decay = last ? 0.35 : 0.16,
                  .shape = TSTone::Triangle});
    TSAddTone(s, {.start = i * 0.2,
                  .length = last ? 0.6 : 0.35,
                  .fromHz = f / 2,
                  .toHz = f / 2,
                  .gain = 0.25,
                  .attack = 0.01,
                  .decay = last ? 0.3 : 0.14});
  }
  return s;
}

// A short dry tick.
TSSound button() {
  TSSound s(0.07);
  TSAddTone(
      s,
      {.length = 0.05, .fromHz = 1800, .toHz = 1200, .gain = 0.7, .attack = 0.001, .decay = 0.012});
  TSAddNoise(s, 0, 0.02, 0.35, 0.004, 4000, 23);
  return s;
}

// A low thump under a burst of rumbling noise.
TSSound bomb() {
  TSSound s(0.8);
  TSAddNoise(s, 0, 0.75, 1.0, 0.18, 1200, 37);
  TSAddNoise(s, 0, 0.06, 0.5, 0.02, 6000, 41);
  TSAddTone(
      s, {.length = 0.55, .fromHz = 140, .toHz = 45, .gain = 0.9, .attack = 0.002, .decay = 0.15});
  return s;
}

// A soft knock of glass on glass; quieter peak, the game plays it at up to 1.4 times volume.
TSSound orbCollision() {
  TSSound s(0.1);
  TSAddTone(
      s,
      {.length = 0.09, .fromHz = 420, .toHz = 300, .gain = 0.8, .attack = 0.001, .decay = 0.025});
  TSAddTone(
      s,
      {.length = 0.05, .fromHz = 1150, .toHz = 1100, .gain = 0.2, .attack = 0.001, .decay = 0.01});
  TSAddNoise(s, 0, 0.02, 0.3, 0.006, 2500, 53);
  return s;
}

// A draining downward glide: an orb loses its colour.
TSSound blackConvert() {
  TSSound s(0.45);
  TSAddTone(s, {.length = 0.42,
                .fromHz = 700,
                .toHz = 140,
                .gain = 0.35,
                .attack = 0.01,
                .decay = 0.25,
                .shape = TSTone::SoftSquare});
  TSAddTone(
      s, {.length = 0.42, .fromHz = 350, .toHz = 70, .gain = 0.5, .attack = 0.01, .decay = 0.25});
  return s;
}

// A warm major-seventh swell with a sparkle on top.
TSSound intro() {
  TSSound s(1.9);
  const double steps[] = {-9, -5, -2, 2};  // C4 E4 G4 B4
  for (int i = 0; i < 4; ++i) {
    const double f = note(steps[i]);
    TSAddTone(s, {.start = i * 0.12,
                  .length = 1.5,
                  .fromHz = f,
                  .toHz = f,
                  .gain = 0.3,
                  .attack = 0.15,
                  .decay = 0.6,
                  .shape = TSTone::Triangle});
  }
  TSAddTone(s, {.start = 0.55,
                .length = 1.0,
                .fromHz = note(15),
                .toHz = note(15),
                .gain = 0.2,
                .attack = 0.01,
                .decay = 0.3});
  TSAddTone(s, {.start = 0.67,
                .length = 0.9,
                .fromHz = note(22),
                .toHz = note(22),
                .gain = 0.12,
                .attack = 0.01,
                .decay = 0.25});
  return s;
}

}  // namespace

std::vector<TSEffect> TSEffectCatalogue() {
  return {
      {"OrbsDestroyed", 0.89, orbsDestroyed},
      {"ExtraSpawn", 0.89, extraSpawn},
      {"LevelUp", 0.89, levelUp},
      {"EndGame", 0.89, endGame},
      {"Button", 0.8, button},
      {"Bomb", 0.89, bomb},
      {"OrbCollision", 0.63, orbCollision},
      {"BlackConvert", 0.89, blackConvert},
      {"Intro", 0.89, intro},
  };
}
