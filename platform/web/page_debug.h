// The page's debug call, `Module._tessilo_debug_state()`: the text a test build's application
// gives it (one JSON object), "{}" in builds for players.
#pragma once

#include <functional>
#include <string>

/// What the debug call answers from now on.
void TSSetPageDebugState(std::function<std::string()> describe);
