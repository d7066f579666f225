// Secret tokens: made from the system's random source, handed to the player once, kept only as
// a SHA-256 hash.
#pragma once

#include <string>

/// A new secret token (64 hexadecimal digits).
std::string TSNewToken();
/// The hash stored in place of the token, as lowercase hexadecimal text.
std::string TSTokenHash(const std::string& token);
