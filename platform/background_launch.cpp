// The desktop has threads.
#include "platform/background_launch.h"

std::launch TSBackgroundLaunch() {
  return std::launch::async;
}
