// XTEA as published by Needham and Wheeler (1997), on two 32-bit words.
#include "engine/xtea.h"

namespace {

// Enciphering alternately updates each word from the other while sum grows by kDelta. Deciphering
// starts at the final sum and undoes those steps in reverse order.
constexpr uint32_t kDelta = 0x9E3779B9;

}  // namespace

TSXteaBlock TSXteaEncipher(TSXteaBlock block, const TSXteaKey& key, unsigned cycles) {
  uint32_t v0 = block[0], v1 = block[1], sum = 0;
  for (unsigned i = 0; i < cycles; ++i) {
    v0 += (((v1 << 4) ^ (v1 >> 5)) + v1) ^ (sum + key[sum & 3]);
    sum += kDelta;
    v1 += (((v0 << 4) ^ (v0 >> 5)) + v0) ^ (sum + key[(sum >> 11) & 3]);
  }
  return {v0, v1};
}

TSXteaBlock TSXteaDecipher(TSXteaBlock block, const TSXteaKey& key, unsigned cycles) {
  uint32_t v0 = block[0], v1 = block[1];
  // Wraps modulo 2^32, just as the repeated additions do, so it matches enciphering's last sum.
  uint32_t sum = kDelta * cycles;
  for (unsigned i = 0; i < cycles; ++i) {
    v1 -= (((v0 << 4) ^ (v0 >> 5)) + v0) ^ (sum + key[(sum >> 11) & 3]);
    sum -= kDelta;
    v0 -= (((v1 << 4) ^ (v1 >> 5)) + v1) ^ (sum + key[sum & 3]);
  }
  return {v0, v1};
}
