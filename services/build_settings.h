// Fixed values of the build that the services use; each can be overridden at configure time.
#pragma once

#include <cstdint>

#include "engine/xtea.h"

#ifndef TESSILO_HIGH_SCORE_KEY
/// The four words of the high score's cipher key (-DTESSILO_HIGH_SCORE_KEY=a,b,c,d overrides).
#define TESSILO_HIGH_SCORE_KEY 0x7a3c91e5u, 0x1f0b64d2u, 0xc85e2a97u, 0x36d4f0b1u
#endif

/// The XTEA key of the stored high score: the same for writing and reading.
inline constexpr TSXteaKey kHighScoreCipherKey = {TESSILO_HIGH_SCORE_KEY};
