// The data folder's recordings.
#include "app/recording_library.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/data_dir.h"
#include "replay/recording.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kExtension = ".tsr";

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::optional<TSRecordingInfo> TSDescribeRecording(const std::string& bytes) {
  const TSRecordingReadResult read = TSReadRecording(bytes);
  if (!read.recording) return std::nullopt;
  TSRecordingInfo info;
  const TSRecordingSegment& last = read.recording->segments.back();
  info.tablet = last.header.tablet;
  for (const TSRecordingEvent& e : last.events) {
    if (e.kind == TSRecordingEvent::Checkpoint) info.score = e.score;
    if (e.kind == TSRecordingEvent::Save) info.lastSave = e.text;
    if (e.kind == TSRecordingEvent::GameOver) {
      info.score = e.score;
      info.level = e.level;
      info.gameOver = true;
    }
  }
  if (info.gameOver) info.lastSave.clear();
  return info;
}

TSRecordingLibrary TSRecordingLibrary::inDataFolder() {
  return TSRecordingLibrary(TSDataDirectory() / "recordings");
}

std::vector<TSRecordingInfo> TSRecordingLibrary::list() const {
  std::vector<TSRecordingInfo> all;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder_, error)) {
    if (!entry.is_regular_file(error) || entry.path().extension() != kExtension) continue;
    if (auto info = TSDescribeRecording(readAll(entry.path()))) {
      info->path = entry.path();
      all.push_back(std::move(*info));
    }
  }
  std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
    return a.path.filename().string() > b.path.filename().string();
  });
  return all;
}

fs::path TSRecordingLibrary::newPath(uint64_t seed) const {
  std::error_code error;
  fs::create_directories(folder_, error);
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char name[64];
  std::snprintf(name, sizeof name, "%04d%02d%02d-%02d%02d%02d-%08x", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<unsigned>(seed & 0xFFFFFFFFu));
  return folder_ / (std::string(name) + kExtension);
}

std::optional<fs::path> TSRecordingLibrary::continuationOf(const std::string& savedLine) const {
  if (savedLine.empty()) return std::nullopt;
  for (const auto& info : list())
    if (!info.gameOver && info.lastSave == savedLine) return info.path;
  return std::nullopt;
}

std::vector<TSRecordingInfo> TSRecordingLibrary::best(size_t count) const {
  std::vector<TSRecordingInfo> finished;
  for (auto& info : list())
    if (info.gameOver) finished.push_back(std::move(info));
  std::stable_sort(finished.begin(), finished.end(),
                   [](const auto& a, const auto& b) { return a.score > b.score; });
  if (finished.size() > count) finished.resize(count);
  return finished;
}

void TSRecordingLibrary::prune(const fs::path& keep) const {
  const auto all = list();
  std::set<fs::path> kept;
  for (size_t i = 0; i < all.size() && i < kKeepLatest; ++i) kept.insert(all[i].path);
  for (const auto& info : best()) kept.insert(info.path);
  if (!keep.empty()) kept.insert(keep);
  // Only recordings that read are removed: a damaged one is left for whoever looks into it.
  std::error_code error;
  for (const auto& info : all)
    if (!kept.count(info.path)) fs::remove(info.path, error);
}
