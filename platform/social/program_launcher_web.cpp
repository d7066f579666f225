// The browser's stand-in for the desktop's URL opener: {"xdg-open", address} opens the address
// in a new tab; there are no other programs to start.
#include <emscripten/emscripten.h>

#include "platform/social/web_share_service.h"

bool TSLaunchProgram(const std::vector<std::string>& arguments) {
  if (arguments.size() != 2 || arguments[0] != "xdg-open") return false;
  // The address reaches the page as data, never as script text.
  EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, arguments[1].c_str());
  return true;
}

// A page goes by the accounts' settings, as it always has.
bool TSCanOpenLinks() {
  return false;
}
