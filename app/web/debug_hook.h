// What a test of the browser build reads from the page: the screen shown, the game's score
// and state, and a row drag that makes a match. Built into test builds only (the page's
// `Module._tessilo_debug_state`); other builds install nothing.
#pragma once

#include <memory>

class TSScreenStack;

/// Lets the page's debug call look at these screens.
void TSInstallDebugHook(const std::shared_ptr<TSScreenStack>& stack);
