// The browser build has no threads: background work runs when it is first waited for.
#include "platform/background_launch.h"

std::launch TSBackgroundLaunch() {
  return std::launch::deferred;
}
