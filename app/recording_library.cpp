// The data folder's recordings.
#include "app/recording_library.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <set>
#include <utility>

#include "platform/data_dir.h"
#include "platform/files/read_file.h"
#include "replay/recording.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kExtension = ".tsr";
constexpr size_t kFileStartBytes = 5;  // "TSRC" and the version

TSRecordingInfo describeSegment(const TSRecordingSegment& last) {
  TSRecordingInfo info;
  info.tablet = last.header.tablet;
  // A segment killed before its own first save still ends at the line it started from.
  info.lastSave = last.header.savedLine;
  for (const TSRecordingEvent& e : last.events) {
    if (e.kind == TSRecordingEvent::Checkpoint) info.score = e.score;
    if (e.kind == TSRecordingEvent::Save) info.previousSave = std::exchange(info.lastSave, e.text);
    if (e.kind == TSRecordingEvent::GameOver) {
      info.score = e.score;
      info.level = e.level;
      info.gameOver = true;
    }
  }
  if (info.gameOver) {
    info.lastSave.clear();
    info.previousSave.clear();
  }
  return info;
}

// Whether the events of a segment's last pieces already say all a description needs: the game
// over, or the last checkpoint and the last two saves.
bool tellsEnough(const std::vector<TSRecordingEvent>& events) {
  bool checkpoint = false;
  int saves = 0;
  for (const TSRecordingEvent& e : events) {
    if (e.kind == TSRecordingEvent::GameOver) return true;
    checkpoint = checkpoint || e.kind == TSRecordingEvent::Checkpoint;
    saves += e.kind == TSRecordingEvent::Save;
  }
  return checkpoint && saves >= 2;
}

// A piece's bytes from its head: the type byte, the body length (varint), body and check.
std::optional<uint64_t> pieceSize(const std::string& head) {
  uint64_t body = 0;
  for (size_t used = 1; used < head.size(); ++used) {
    const auto byte = static_cast<uint8_t>(head[used]);
    body |= static_cast<uint64_t>(byte & 0x7F) << (7 * (used - 1));
    if (!(byte & 0x80))
      return body > (uint64_t{1} << 40) ? std::nullopt : std::optional(used + 1 + body + 4);
  }
  return std::nullopt;
}

// A piece's place in the file: its type byte, where it starts and its length with its check.
struct PieceSpot {
  char type = 0;
  uint64_t at = 0, size = 0;
};

// The pieces of a file found by their heads alone (type byte and body length), their bodies
// skipped; the walk ends at a piece that runs past the end or has no readable length.
std::vector<PieceSpot> walkPieces(const TSReadFile& file, uint64_t fileSize) {
  std::vector<PieceSpot> spots;
  uint64_t at = kFileStartBytes;
  while (at < fileSize) {
    const std::string head = file.read(at, 11);
    const auto size = pieceSize(head);
    if (!size || *size > fileSize - at) break;
    spots.push_back({head[0], at, *size});
    at += *size;
  }
  return spots;
}

}  // namespace

std::optional<TSRecordingInfo> TSDescribeRecording(const std::string& bytes) {
  const TSRecordingReadResult read = TSReadRecording(bytes);
  if (!read.recording) return std::nullopt;
  return describeSegment(read.recording->segments.back());
}

std::optional<TSRecordingInfo> TSDescribeRecordingFile(const fs::path& path) {
  const TSReadFile file(path);
  const auto size = file.regularSize();
  if (!size || *size > TSRecordingLibrary::kLargestRecording) return std::nullopt;
  const std::vector<PieceSpot> spots = walkPieces(file, *size);
  size_t header = spots.size();
  for (size_t i = 0; i < spots.size(); ++i)
    if (spots[i].type == 'S') header = i;
  if (header < spots.size()) {
    const std::string start =
        file.read(0, kFileStartBytes) + file.read(spots[header].at, spots[header].size);
    // The last segment's header and its last pieces, more of them until they tell enough.
    for (size_t count = 1;; count *= 2) {
      const size_t first = std::max(header + 1, spots.size() > count ? spots.size() - count : 0);
      std::string bytes = start;
      for (size_t i = first; i < spots.size(); ++i) bytes += file.read(spots[i].at, spots[i].size);
      const TSRecordingReadResult read = TSReadRecording(bytes);
      if (!read.recording || !read.recording->endsCleanly || read.recording->segments.size() != 1)
        break;  // a damaged piece: the whole file says where it ends
      const TSRecordingSegment& last = read.recording->segments.back();
      if (first == header + 1 || tellsEnough(last.events)) return describeSegment(last);
    }
  }
  return TSDescribeRecording(file.read(0, *size));
}

bool TSIsGameRecordingName(const std::string& name) {
  // "YYYYMMDD-HHMMSS-" and the seed's eight hex digits.
  static constexpr std::string_view kShape = "00000000-000000-xxxxxxxx.tsr";
  if (name.size() != kShape.size()) return false;
  for (size_t i = 0; i < kShape.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    const bool fits = kShape[i] == '0'   ? std::isdigit(c) != 0
                      : kShape[i] == 'x' ? std::isxdigit(c) != 0
                                         : name[i] == kShape[i];
    if (!fits) return false;
  }
  auto number = [&](size_t at) { return std::stoi(name.substr(at, 2)); };
  return number(4) >= 1 && number(4) <= 12 && number(6) >= 1 && number(6) <= 31 && number(9) < 24 &&
         number(11) < 60 && number(13) < 61;
}

TSRecordingLibrary TSRecordingLibrary::inDataFolder() {
  return TSRecordingLibrary(TSDataDirectory() / "recordings");
}

std::vector<TSRecordingInfo> TSRecordingLibrary::list() const {
  std::vector<TSRecordingInfo> all;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder_, error)) {
    if (entry.path().extension() != kExtension) continue;
    if (auto info = TSDescribeRecordingFile(entry.path())) {
      info->path = entry.path();
      info->playersOwn = !TSIsGameRecordingName(entry.path().filename().string());
      all.push_back(std::move(*info));
    }
  }
  // The game's own by the start time their names hold ("YYYYMMDD-HHMMSS"), newest first.
  auto order = [](const TSRecordingInfo& a, const TSRecordingInfo& b) {
    if (a.playersOwn != b.playersOwn) return !a.playersOwn;
    const std::string x = a.path.filename().string(), y = b.path.filename().string();
    if (a.playersOwn) return x < y;
    const int byTime = x.compare(0, 15, y, 0, 15);
    return byTime != 0 ? byTime > 0 : x > y;
  };
  std::sort(all.begin(), all.end(), order);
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
    if (!info.playersOwn && !info.gameOver &&
        (info.lastSave == savedLine || info.previousSave == savedLine))
      return info.path;
  return std::nullopt;
}

std::vector<TSRecordingInfo> TSRecordingLibrary::best(size_t count) const {
  std::vector<TSRecordingInfo> finished;
  for (auto& info : list())
    if (info.gameOver && !info.playersOwn) finished.push_back(std::move(info));
  std::stable_sort(finished.begin(), finished.end(),
                   [](const auto& a, const auto& b) { return a.score > b.score; });
  if (finished.size() > count) finished.resize(count);
  return finished;
}

void TSRecordingLibrary::prune(const fs::path& keep) const {
  std::vector<TSRecordingInfo> own = list();
  std::erase_if(own, [](const TSRecordingInfo& info) { return info.playersOwn; });
  std::set<fs::path> kept;
  for (size_t i = 0; i < own.size() && i < kKeepLatest; ++i) kept.insert(own[i].path);
  for (const auto& info : best()) kept.insert(info.path);
  if (!keep.empty()) kept.insert(keep);
  // Only the game's own recordings that read are removed: a damaged one is left for whoever
  // looks into it, and a file of the player's own is never the game's to remove.
  std::error_code error;
  for (const auto& info : own)
    if (!kept.count(info.path)) fs::remove(info.path, error);
}
