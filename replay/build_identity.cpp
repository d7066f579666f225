// The identity of this build that recordings carry.
#include "replay/recording.h"

#ifndef TESSILO_BUILD_ID
#define TESSILO_BUILD_ID "unknown"
#endif

std::string TSBuildIdentity(std::string_view program) {
  return std::string(program) + " " + TESSILO_BUILD_ID;
}
