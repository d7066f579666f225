// The digests of the browser build, where OpenSSL is not compiled in.
#include "engine/digest.h"

#include "platform/digest/portable_digest.h"

std::string TSSha1Hex(std::string_view bytes) {
  return TSPortableSha1Hex(bytes);
}

std::string TSMd5Hex(std::string_view bytes) {
  return TSPortableMd5Hex(bytes);
}
