// The digests of every build are the portable ones. The game hashes a few short texts (the
// saved line, the high score); through OpenSSL the first of them set up its providers, about
// 5.8 M instructions before the first frame, beside the dynamic linker's work on libcrypto.
#include "engine/digest.h"

#include "platform/digest/portable_digest.h"

std::string TSSha1Hex(std::string_view bytes) {
  return TSPortableSha1Hex(bytes);
}

std::string TSMd5Hex(std::string_view bytes) {
  return TSPortableMd5Hex(bytes);
}
