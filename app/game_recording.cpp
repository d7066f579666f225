// Recording the window's games into the data folder.
#include "app/game_recording.h"
#include "app/default_context.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "app/recording_library.h"
#include "engine/settings_store.h"
#include "model/helpers.h"
#include "online/game_seed.h"
#include "platform/files/append_file.h"
#include "platform/gameservice/network_game_service.h"
#include "replay/recording.h"

namespace {

// Whether the recording is one of the player's games: its first segment's seed says so.
bool isGameOf(const std::string& bytes, const std::string& playerID) {
  const TSRecordingReadResult read = TSReadRecording(bytes);
  return read.recording && !read.recording->segments.empty() &&
         TSPlayerGameOfSeed(read.recording->segments.front().header.seed, playerID);
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TSGameRecording::TSGameRecording(TSRecordingLibrary library, uint64_t seed,
                                 const std::string& savedLine, uint32_t ticksPerSecond)
    : library_(std::move(library)) {
  const auto continued = library_.continuationOf(savedLine);
  path_ = continued ? *continued : library_.newPath(seed);
  file_ = std::make_unique<TSAppendFile>(path_, !continued);
  // A kill may have torn the last piece: the new segment follows the last whole one.
  if (continued) file_->cutTo(TSReadRecording(readFile(path_)).wholeLength);
  recorder_ = std::make_shared<TSGameRecorder>([this](std::string_view bytes, bool durable) {
    const bool ok = file_->append(bytes) && (!durable || file_->sync());
    // A recording that cannot be written costs the player nothing else: said once, then quiet.
    if (!ok && !failed_)
      std::fprintf(stderr, "tessilo: cannot write the recording %s\n", path_.c_str());
    failed_ = failed_ || !ok;
  });
  TSRecordingHeader header;
  header.build = TSBuildIdentity("tessilo");
  header.tablet = TSIsTablet(TSAppDeviceClass());
  header.seed = seed;
  header.timeBase = 0;
  header.ticksPerSecond = ticksPerSecond;
  header.tutorial = TSTutorialStateForRecording(TSSettingsStore::standard());
  header.savedLine = savedLine;
  recorder_->beginSegment(header, !continued);
  library_.prune(path_);
}

TSGameRecording::~TSGameRecording() {
  recorder_->flush(true);
}

void TSGameRecording::finish() {
  recorder_->flush(true);
  library_.prune(path_);
}

void TSSendScoresWithRecordings(const std::shared_ptr<TSOnlineService>& service) {
  auto network = std::dynamic_pointer_cast<TSNetworkGameService>(service);
  if (!network) return;
  network->setRecordingSource([](const TSLeaderboardScore& score) -> std::optional<std::string> {
    // Only a game of this player proves the score to a verifying server.
    for (const auto& info : TSRecordingLibrary::inDataFolder().best()) {
      if (!info.gameOver || info.score != score.value) continue;
      std::string bytes = readFile(info.path);
      if (isGameOf(bytes, score.playerID)) return bytes;
    }
    return std::nullopt;
  });
}
