// SHA-1 and MD5 through OpenSSL's EVP interface, written out as lowercase hexadecimal.
#include "engine/digest.h"

#include <openssl/evp.h>

#include <memory>

namespace {

std::string hexDigest(const EVP_MD* algorithm, std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                  &EVP_MD_CTX_free);
  if (!context || EVP_DigestInit_ex(context.get(), algorithm, nullptr) != 1 ||
      EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) != 1 ||
      EVP_DigestFinal_ex(context.get(), digest, &length) != 1) {
    // Only a broken libcrypto gets here; an empty text never matches a stored digest.
    return {};
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(std::size_t{length} * 2);
  for (unsigned int i = 0; i < length; ++i) {
    text.push_back(kHex[digest[i] >> 4]);
    text.push_back(kHex[digest[i] & 0xF]);
  }
  return text;
}

}  // namespace

std::string TSSha1Hex(std::string_view bytes) {
  return hexDigest(EVP_sha1(), bytes);
}

std::string TSMd5Hex(std::string_view bytes) {
  return hexDigest(EVP_md5(), bytes);
}
