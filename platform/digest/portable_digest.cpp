// SHA-1 and MD5 over 64-byte blocks: both pad the message with 0x80, zeros and the bit length,
// and differ in the length's byte order, the round functions and the output's byte order.
#include "platform/digest/portable_digest.h"

#include <array>
#include <cstdint>
#include <vector>

namespace {

// n has to lie between 1 and 31: with 0 the right shift would be by 32, which is undefined for a
// 32-bit value. The callers pass 1, 5, 30 and the MD5 shifts of 4 to 23.
uint32_t rotl(uint32_t x, int n) {
  return (x << n) | (x >> (32 - n));
}

// The message, its 0x80 byte, zeros up to 56 mod 64 and the 64-bit bit length.
std::vector<uint8_t> padded(std::string_view bytes, bool bigEndianLength) {
  // The result is a whole number of 64-byte blocks. A 3-byte message gets 0x80 and 52 zeros to
  // reach 56, then 8 length bytes, making 64; one of 56 bytes has no room left for the length, so
  // zeros run to 120 and it takes two blocks.
  std::vector<uint8_t> data(bytes.begin(), bytes.end());
  const uint64_t bits = static_cast<uint64_t>(bytes.size()) * 8;
  data.push_back(0x80);
  while (data.size() % 64 != 56) data.push_back(0);
  for (int i = 0; i < 8; ++i) {
    // For 3 bytes the length is 24 bits: big-endian puts 0x18 in the last of the eight bytes,
    // little-endian in the first.
    const int shift = bigEndianLength ? 56 - 8 * i : 8 * i;
    data.push_back(static_cast<uint8_t>(bits >> shift));
  }
  return data;
}

// Every byte gives two digits, so 0x0A becomes "0a" and the text length depends only on the digest
// size.
std::string hex(const std::vector<uint8_t>& digest) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (uint8_t byte : digest) {
    text.push_back(kHex[byte >> 4]);
    text.push_back(kHex[byte & 0xF]);
  }
  return text;
}

void sha1Block(const uint8_t* block, std::array<uint32_t, 5>& h) {
  uint32_t w[80];
  for (std::size_t i = 0; i < 16; ++i) {
    // The bytes are widened to unsigned before shifting, since a plain byte promotes to int and
    // one of 0x80 or more would reach the sign bit at 24. Bytes 61 62 63 80 become 0x61626380.
    w[i] = uint32_t{block[4 * i]} << 24 | uint32_t{block[4 * i + 1]} << 16 |
           uint32_t{block[4 * i + 2]} << 8 | uint32_t{block[4 * i + 3]};
  }
  // Each new word depends only on earlier ones: w[16] mixes w[13], w[8], w[2] and w[0].
  for (int i = 16; i < 80; ++i) w[i] = rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
  uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
  for (int i = 0; i < 80; ++i) {
    uint32_t f = 0, k = 0;
    if (i < 20) {
      // Each bit of b picks the bit of c when set and of d when clear.
      f = (b & c) | (~b & d);
      k = 0x5A827999;
    } else if (i < 40) {
      f = b ^ c ^ d;
      k = 0x6ED9EBA1;
    } else if (i < 60) {
      // Majority: a result bit is set when at least two of the three inputs have it set.
      f = (b & c) | (b & d) | (c & d);
      k = 0x8F1BBCDC;
    } else {
      f = b ^ c ^ d;
      k = 0xCA62C1D6;
    }
    // Computed from the old values before they move down. The assignments then run from e back to
    // a, so no value is overwritten before it has been passed on.
    const uint32_t next = rotl(a, 5) + f + e + k + w[i];
    e = d;
    d = c;
    c = rotl(b, 30);
    b = a;
    a = next;
  }
  // The block's result is added to the state it started from, wrapping modulo 2^32, and the next
  // block continues from that sum.
  h[0] += a;
  h[1] += b;
  h[2] += c;
  h[3] += d;
  h[4] += e;
}

// Per-round shift amounts and the sine-derived constants of RFC 1321.
constexpr int kMd5Shift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                               5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                               4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                               6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
// Indexed by the step number together with kMd5Shift, so the order of the entries is part of the
// algorithm.
constexpr uint32_t kMd5Constant[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

void md5Block(const uint8_t* block, std::array<uint32_t, 4>& h) {
  uint32_t m[16];
  for (std::size_t i = 0; i < 16; ++i) {
    // The first byte is the lowest here, the reverse of sha1Block: 61 62 63 80 become 0x80636261.
    m[i] = uint32_t{block[4 * i]} | uint32_t{block[4 * i + 1]} << 8 |
           uint32_t{block[4 * i + 2]} << 16 | uint32_t{block[4 * i + 3]} << 24;
  }
  uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
  for (int i = 0; i < 64; ++i) {
    uint32_t f = 0;
    int g = 0;
    if (i < 16) {
      f = (b & c) | (~b & d);
      g = i;
    } else if (i < 32) {
      f = (d & b) | (~d & c);
      // Each group of 16 steps reads every message word once, in its own order: here i = 16, 17,
      // 18 give words 1, 6, 11, while the next group starts at word 5 and the last at word 0.
      g = (5 * i + 1) % 16;
    } else if (i < 48) {
      f = b ^ c ^ d;
      g = (3 * i + 5) % 16;
    } else {
      f = c ^ (b | ~d);
      g = (7 * i) % 16;
    }
    const uint32_t next = b + rotl(a + f + kMd5Constant[i] + m[g], kMd5Shift[i]);
    a = d;
    d = c;
    c = b;
    b = next;
  }
  h[0] += a;
  h[1] += b;
  h[2] += c;
  h[3] += d;
}

}  // namespace

std::string TSPortableSha1Hex(std::string_view bytes) {
  std::array<uint32_t, 5> h = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
  const auto data = padded(bytes, true);
  // padded() returns a multiple of 64 bytes and at least one block, even for an empty message, so
  // each call has 64 bytes to read.
  for (size_t at = 0; at < data.size(); at += 64) sha1Block(&data[at], h);
  std::vector<uint8_t> digest;
  for (uint32_t word : h) {
    // The highest byte goes out first. The shift is signed because the loop ends when it reaches
    // -8.
    for (int shift = 24; shift >= 0; shift -= 8)
      digest.push_back(static_cast<uint8_t>(word >> shift));
  }
  return hex(digest);
}

std::string TSPortableMd5Hex(std::string_view bytes) {
  std::array<uint32_t, 4> h = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  const auto data = padded(bytes, false);
  for (size_t at = 0; at < data.size(); at += 64) md5Block(&data[at], h);
  std::vector<uint8_t> digest;
  for (uint32_t word : h) {
    // The lowest byte goes out first, so a word 0x67452301 is written as 01 23 45 67.
    for (int shift = 0; shift < 32; shift += 8)
      digest.push_back(static_cast<uint8_t>(word >> shift));
  }
  return hex(digest);
}
