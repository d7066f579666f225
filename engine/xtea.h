// The XTEA block cipher: a 64-bit block of two 32-bit words under a 128-bit key.
#pragma once

#include <array>
#include <cstdint>

/// A 64-bit block as its first and second 32-bit word.
using TSXteaBlock = std::array<uint32_t, 2>;
/// A 128-bit key as four 32-bit words.
using TSXteaKey = std::array<uint32_t, 4>;

/// The standard number of cycles (each cycle is two Feistel rounds).
inline constexpr unsigned kTSXteaCycles = 32;

/// Enciphers a block.
TSXteaBlock TSXteaEncipher(TSXteaBlock block, const TSXteaKey& key,
                           unsigned cycles = kTSXteaCycles);

/// Deciphers a block enciphered with the same key and cycles.
TSXteaBlock TSXteaDecipher(TSXteaBlock block, const TSXteaKey& key,
                           unsigned cycles = kTSXteaCycles);
