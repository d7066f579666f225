// How work that may run beside the main thread is started: on a thread of its own where the
// program has threads, or deferred to the first wait for it in the browser, which has none.
#pragma once

#include <future>

/// std::launch::async on the desktop, std::launch::deferred in the browser.
std::launch TSBackgroundLaunch();
