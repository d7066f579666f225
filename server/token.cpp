// Token hashing with OpenSSL's SHA-256.
#include "server/token.h"

#include <openssl/evp.h>

#include "server/service_store.h"

// Draws random hex tokens and hashes them as text, so letter case in a token matters.
std::string TSNewToken() {
  return TSRandomHex(32);
}

std::string TSTokenHash(const std::string& token) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(token.data(), token.size(), digest, &size, EVP_sha256(), nullptr);
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < size; ++i) {
    // High half first: byte 0x3f becomes "3f", so 32 digest bytes give 64 digits.
    hex += kDigits[digest[i] >> 4];
    hex += kDigits[digest[i] & 15];
  }
  return hex;
}
