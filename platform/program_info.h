// --help and --version, answered the same way by every program before it parses the rest.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// When the arguments ask for --help (or -h) or --version, prints the usage or the version
/// line on standard output and gives the exit code; otherwise gives nothing.
std::optional<int> TSAnswerInfoOption(const std::vector<std::string>& args, std::string_view usage,
                                      std::string_view versionLine);

/// "tessilo-sim 1.0.0 (build 41804ef)": the program, the release and the commit it was built from.
std::string TSVersionLine(std::string_view buildIdentity);
