// SHA-1 and MD5 written out in full (engine/digest.h hands them on); the tests hold them to
// OpenSSL's answers.
#pragma once

#include <string>
#include <string_view>

/// SHA-1 (FIPS 180-4) of the bytes, as 40 lowercase hexadecimal digits.
std::string TSPortableSha1Hex(std::string_view bytes);

/// MD5 (RFC 1321) of the bytes, as 32 lowercase hexadecimal digits.
std::string TSPortableMd5Hex(std::string_view bytes);
