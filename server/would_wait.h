// The event loop's threads never wait for a database: a call that would wait there throws this,
// and the request goes to a worker thread, where it runs again from its start.
#pragma once

#include <functional>
#include <stdexcept>

struct TSWouldWait : std::runtime_error {
  TSWouldWait() : std::runtime_error("this call would wait on the event loop") {}
};

/// Says whether the calling thread may wait (false on the event loop's threads).
using TSMayWait = std::function<bool()>;
