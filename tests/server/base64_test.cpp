/*
 * Checks base64 encoding and decoding against fixed answers and each other, and that malformed
 * text yields no value rather than a partial result.
 */
#include "online/base64.h"

#include <gtest/gtest.h>

// The known answers of RFC 4648, each read back, padded and unpadded.
TEST(Base64, EncodesTheKnownAnswersAndReadsThemBack) {
  // Lengths 0 to 6 cover each remainder modulo 3: one byte over ends in "==", two in "=", none
  // unpadded.
  const std::pair<const char*, const char*> cases[] = {{"", ""},
                                                       {"f", "Zg=="},
                                                       {"fo", "Zm8="},
                                                       {"foo", "Zm9v"},
                                                       {"foob", "Zm9vYg=="},
                                                       {"fooba", "Zm9vYmE="},
                                                       {"foobar", "Zm9vYmFy"}};
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(TSEncodeBase64(bytes), text);
    EXPECT_EQ(TSDecodeBase64(text), bytes) << text;
    std::string unpadded = text;
    while (!unpadded.empty() && unpadded.back() == '=') unpadded.pop_back();
    EXPECT_EQ(TSDecodeBase64(unpadded), bytes) << unpadded;
  }
  const std::string all = [] {
    std::string s;
    // The counter is an int because an 8-bit one would wrap before 256 and loop forever.
    for (int c = 0; c < 256; ++c) s += static_cast<char>(c);
    return s;
  }();
  EXPECT_EQ(TSDecodeBase64(TSEncodeBase64(all)), all);
}

TEST(Base64, RefusesCharactersOutsideTheAlphabetAndTextAfterPadding) {
  // The last text has the URL-safe variant's - and _, which must be refused too.
  for (const char* text : {"Zm9v!", "Zm 9v", "Zg==Zg", "Zm9v\n", "-_=="})
    EXPECT_EQ(TSDecodeBase64(text), std::nullopt) << text;
}
