// Reading what the simulator prints and writes, for the tests that play it against a server.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "online/base64.h"

/// The lines of the simulator's output that have this event.
inline std::vector<nlohmann::json> TSSimEvents(const std::string& output,
                                               const std::string& event) {
  std::vector<nlohmann::json> found;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_object() && j.value("event", "") == event) found.push_back(j);
  }
  return found;
}

inline std::string TSReadFileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::string TSBase64(const std::string& bytes) {
  return TSEncodeBase64(bytes);
}
