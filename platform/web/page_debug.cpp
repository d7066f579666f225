// The debug call as an export of the module.
#include "platform/web/page_debug.h"

#include <emscripten/emscripten.h>

namespace {

std::function<std::string()>& describer() {
  static std::function<std::string()> describe;
  return describe;
}

}  // namespace

void TSSetPageDebugState(std::function<std::string()> describe) {
  describer() = std::move(describe);
}

/// The answer as text, valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tessilo_debug_state() {
  static std::string text;
  text = describer() ? describer()() : "{}";
  return text.c_str();
}
