/*
 * Moves a file out of the way by renaming it with a suffix made from the current time in whole
 * seconds; the caller gets no result.
 */
#include "platform/files/keep_aside.h"

#include <chrono>
#include <string>
#include <system_error>

void TSKeepFileAside(const std::filesystem::path& file) {
  auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
  std::filesystem::path aside = file;
  aside += ".damaged-" + std::to_string(stamp);
  std::error_code error;
  // The error_code overload reports a failure through `error` instead of throwing.
  std::filesystem::rename(file, aside, error);
}
