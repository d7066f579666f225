// Fuzz target: the orb token reader. Whatever it reads must write back to a token that reads
// to the same fields.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "model/orb_token.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<TSOrbToken> token = TSParseOrbToken(text);
  if (!token) return 0;
  std::string written =
      TSFormatOrbToken(token->type, token->counter, token->color, token->secondColor, token->slot);
  std::optional<TSOrbToken> reread = TSParseOrbToken(written);
  if (!reread || !(*reread == *token)) std::abort();
  return 0;
}
