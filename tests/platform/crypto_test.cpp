// Digests and XTEA against published test vectors.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>

#include "engine/digest.h"
#include "engine/xtea.h"
#include "platform/digest/portable_digest.h"

namespace {

// Gives OpenSSL's digest in the lower-case hex form of the game's functions, so the two strings
// compare directly. OpenSSL sets the length, 20 bytes for SHA-1 and 16 for MD5, so one helper
// serves both.
std::string openSslHex(const EVP_MD* algorithm, const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EXPECT_EQ(EVP_Digest(bytes.data(), bytes.size(), digest, &length, algorithm, nullptr), 1);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (unsigned int i = 0; i < length; ++i) {
    // High nibble first: the byte 0xda gives index 13 and then 10, so "da", and a byte below 16
    // keeps its leading zero.
    text.push_back(kHex[digest[i] >> 4]);
    text.push_back(kHex[digest[i] & 0xF]);
  }
  return text;
}

}  // namespace

TEST(Digest, Sha1MatchesFips180Vectors) {
  EXPECT_EQ(TSSha1Hex(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
  EXPECT_EQ(TSSha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
  // This message is 56 bytes long. With the 0x80 byte and the 8-byte length it comes to 65, one
  // more than a block, so the padding has to run into a second block.
  EXPECT_EQ(TSSha1Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
  // Bytes after a NUL count: the view's length is used, not the C string's.
  EXPECT_EQ(TSSha1Hex(std::string(1, '\0')), "5ba93c9db0cff93f52b521d7420e43f6eda2784f");
}

TEST(Digest, Md5MatchesRfc1321Vectors) {
  EXPECT_EQ(TSMd5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(TSMd5Hex("a"), "0cc175b9c0f1b6a831c399e269772661");
  EXPECT_EQ(TSMd5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(TSMd5Hex("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
  EXPECT_EQ(TSMd5Hex("12345"), "827ccb0eea8a706c4c34a16891f84e7b");
}

// The game's own digests give OpenSSL's answers: on the published vectors and on
// every length around the padding's block boundaries (55, 56, 63, 64, 119, 120 bytes, ...).
TEST(Digest, PortableDigestsMatchOpenSsl) {
  for (const char* vector : {"", "a", "abc", "message digest", "12345",
                             "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"}) {
    EXPECT_EQ(TSPortableSha1Hex(vector), openSslHex(EVP_sha1(), vector)) << vector;
    EXPECT_EQ(TSPortableMd5Hex(vector), openSslHex(EVP_md5(), vector)) << vector;
  }
  std::string bytes;
  // The string grows only after both comparisons, so length is also its size, starting from the
  // empty message.
  for (int length = 0; length <= 300; ++length) {
    EXPECT_EQ(TSPortableSha1Hex(bytes), openSslHex(EVP_sha1(), bytes)) << length << " bytes";
    EXPECT_EQ(TSPortableMd5Hex(bytes), openSslHex(EVP_md5(), bytes)) << length << " bytes";
    // 151 is odd and so shares no factor with 256: any 256 lengths in a row give 256 different
    // bytes, beginning 7, 158, 53.
    bytes.push_back(static_cast<char>((length * 151 + 7) & 0xFF));  // every byte value, NUL too
  }
}

struct XteaVector {
  TSXteaKey key;
  TSXteaBlock plain;
  TSXteaBlock cipher;
};

// Published 32-cycle vectors; words are read big-endian from the usual byte strings.
const XteaVector kXteaVectors[] = {
    {{0x00010203, 0x04050607, 0x08090a0b, 0x0c0d0e0f},
     {0x41424344, 0x45464748},
     {0x497df3d0, 0x72612cb5}},
    {{0x00010203, 0x04050607, 0x08090a0b, 0x0c0d0e0f},
     {0x41414141, 0x41414141},
     {0xe78f2d13, 0x744341d8}},
    {{0x00010203, 0x04050607, 0x08090a0b, 0x0c0d0e0f},
     {0x5a5b6e27, 0x8948d77f},
     {0x41414141, 0x41414141}},
    {{0, 0, 0, 0}, {0x41424344, 0x45464748}, {0xa0390589, 0xf8b8efa5}},
    {{0, 0, 0, 0}, {0x41414141, 0x41414141}, {0xed23375a, 0x821a8c2d}},
    {{0, 0, 0, 0}, {0x70e1225d, 0x6e4e7655}, {0x41414141, 0x41414141}},
};

// Both directions are held against known answers, since a mistake made alike in both would still
// pass a round trip. No cycle count is passed, so the default has to be the vectors' 32.
TEST(Xtea, EnciphersAndDeciphersPublishedVectors) {
  for (const XteaVector& v : kXteaVectors) {
    EXPECT_EQ(TSXteaEncipher(v.plain, v.key), v.cipher);
    EXPECT_EQ(TSXteaDecipher(v.cipher, v.key), v.plain);
  }
}

// The inequality matters as much as the round trip, which two functions that do nothing would also
// pass.
TEST(Xtea, DecipherUndoesEncipherForOtherCycleCounts) {
  const TSXteaKey key = {0xdeadbeef, 1, 2, 0xffffffff};
  const TSXteaBlock block = {0, 12345};
  for (unsigned cycles : {1u, 8u, 64u}) {
    TSXteaBlock enciphered = TSXteaEncipher(block, key, cycles);
    EXPECT_NE(enciphered, block);
    EXPECT_EQ(TSXteaDecipher(enciphered, key, cycles), block);
  }
  // Fails if the cycle count is ignored, as 31 cycles would then give the same block as the
  // default.
  EXPECT_NE(TSXteaEncipher(block, key, 31), TSXteaEncipher(block, key));
}
