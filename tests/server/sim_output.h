// Reading what the simulator prints and writes, for the tests that play it against a server.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "online/base64.h"
#include "tests/server/test_processes.h"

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

/// One bot game of the simulator as `player`, signed in to the service at `url` from a data
/// folder of its own below `folder` (kept between calls, with the account), its recording
/// written there as `recording`; `more` options after. The simulator's output.
inline std::string TSPlaySignedIn(const std::string& url, const std::filesystem::path& folder,
                                  const std::string& player, const std::vector<std::string>& more,
                                  const std::string& recording = "game.rec") {
  const auto dir = folder / player;
  std::filesystem::create_directories(dir);
  std::vector<std::string> argv = {TESSILO_SIM,
                                   "--service",
                                   url,
                                   "--data-dir",
                                   dir.string(),
                                   "--sign-in",
                                   player,
                                   "--autoplay",
                                   "1",
                                   "--record",
                                   (dir / recording).string()};
  argv.insert(argv.end(), more.begin(), more.end());
  std::string out;
  EXPECT_EQ(TSRun(argv, &out), 0) << out;
  return out;
}
