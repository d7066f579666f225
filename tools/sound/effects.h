// The game's effect sounds, each synthesised from a few tones and noise bursts.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "synth.h"

/// One effect file: its name under SFX/ (without extension), its peak level and its recipe.
struct TSEffect {
  std::string name;
  double peak = 0.89;  ///< about -1 dBFS
  std::function<TSSound()> make;
};

/// All effects, in a fixed order.
std::vector<TSEffect> TSEffectCatalogue();
