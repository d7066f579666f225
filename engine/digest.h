// Message digests as lowercase hexadecimal text: SHA-1 for the saved game, MD5 for the high score.
#pragma once

#include <string>
#include <string_view>

/// SHA-1 (FIPS 180-4) of the bytes, as 40 lowercase hexadecimal digits.
std::string TSSha1Hex(std::string_view bytes);

/// MD5 (RFC 1321) of the bytes, as 32 lowercase hexadecimal digits.
std::string TSMd5Hex(std::string_view bytes);
