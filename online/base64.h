// Base64 (RFC 4648, with padding): how recordings travel in the API's JSON and rest in the
// server's tables.
#pragma once

#include <optional>
#include <string>
#include <string_view>

std::string TSEncodeBase64(std::string_view bytes);

/// The bytes of a base64 text, padded or not; nothing when a character is not of the alphabet
/// or padding is followed by more text.
std::optional<std::string> TSDecodeBase64(std::string_view text);
