/*
 * Searches the arguments for the help and version options, and builds the version text from a
 * build identity and a release number fixed at compile time.
 */
#include "platform/program_info.h"

#include <algorithm>
#include <cstdio>

#ifndef TESSILO_VERSION
#define TESSILO_VERSION "0"
#endif

std::optional<int> TSAnswerInfoOption(const std::vector<std::string>& args, std::string_view usage,
                                      std::string_view versionLine) {
  const auto asks = [&](std::string_view option) {
    return std::find(args.begin(), args.end(), option) != args.end();
  };
  // Tested first, so help wins when both options are given.
  if (asks("--help") || asks("-h")) {
    std::fwrite(usage.data(), 1, usage.size(), stdout);
    return 0;
  }
  if (asks("--version")) {
    // A string_view need not end in a null, so the precision bounds the print.
    std::printf("%.*s\n", static_cast<int>(versionLine.size()), versionLine.data());
    return 0;
  }
  return std::nullopt;
}

std::string TSVersionLine(std::string_view buildIdentity) {
  // The identity is "<program> <commit>"; the release number goes between them.
  const size_t space = buildIdentity.find(' ');
  // Without a space there is no commit to show: "sim" gives "sim 0" with the default release.
  if (space == std::string_view::npos) return std::string(buildIdentity) + " " + TESSILO_VERSION;
  return std::string(buildIdentity.substr(0, space)) + " " + TESSILO_VERSION + " (build " +
         std::string(buildIdentity.substr(space + 1)) + ")";
}
