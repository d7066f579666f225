// --record and --replay of the simulator.
#include "app/sim/sim_replay.h"

#include <iostream>
#include <iterator>
#include <sstream>

#include "engine/settings_store.h"
#include "model/helpers.h"
#include "replay/game_recorder.h"
#include "replay/replay_player.h"

// Records the games of a simulator run, and replays a recording on a simulator of its own. The
// recorder works through hooks: beforeGame fills the header, afterGame opens the file and makes a
// TSGameRecorder the scene's observer, and the driver's input hook feeds it until finish closes
// the file. The command and input hooks test recorder_ first, as it is empty until the first game
// has started and again after finish. TSRunReplay reads and checks the file, plays it to the end
// and turns the outcome into an exit status.
struct TSSimRecorder::Pending {
  TSRecordingHeader header;
};

// The hooks capture this object, so they are valid only while it lives; the destructor takes them
// off again.
TSSimRecorder::TSSimRecorder(TSSimulator& simulator, std::string path)
    : simulator_(simulator), path_(std::move(path)), pending_(std::make_unique<Pending>()) {
  simulator_.setGameStartHooks([this] { beforeGame(); }, [this] { afterGame(); });
  simulator_.setCommandHook([this](const TSSimCommand& command) -> std::optional<std::string> {
    if (!recorder_) return std::nullopt;
    switch (command.kind) {
      case TSSimCommandKind::ForceSpawn:
        return "forcespawn is no player's input and cannot be recorded (doubletap is)";
      case TSSimCommandKind::Save:
        // Before the scene writes the line to the settings, as the game screen does.
        recorder_->saved();
        break;
      default:
        break;
    }
    return std::nullopt;
  });
  simulator_.driver().setInputHook([this](TSDriverInput input, TSPoint point) {
    if (!recorder_) return;
    // The menu is checked before the frame itself is recorded, so a pause or resume stands ahead
    // of the first frame it affects.
    if (input == TSDriverInput::Frame) notePauseMenu();
    TSRecordDriverInput(*recorder_, simulator_.driver(), input, point);
  });
}

// Call finish() first: it flushes the last game and hands back a write error, while this only
// removes the hooks.
TSSimRecorder::~TSSimRecorder() {
  simulator_.setGameStartHooks(nullptr, nullptr);
  simulator_.setCommandHook(nullptr);
  simulator_.driver().setInputHook(nullptr);
}

// Closes the previous game's file, then notes the seed, tutorial state and saved line as they
// stand before the new game starts. An error from that close stays in error_ for a later finish()
// to return.
void TSSimRecorder::beforeGame() {
  finish();
  ++game_;
  TSRecordingHeader& h = pending_->header;
  h = TSRecordingHeader{};
  h.build = TSBuildIdentity("tessilo-sim");
  h.tablet = simulator_.options().tablet;
  h.seed = simulator_.gameSeed();
  h.timeBase = TSHeadlessDriver::kPlatformTimeBase;
  h.ticksPerSecond = kTSHeadlessFrameRate;
  h.tutorial = TSTutorialStateForRecording(*simulator_.store());
  h.savedLine = simulator_.store()->stringForKey(kTSSavedGameKey).value_or("");
}

void TSSimRecorder::afterGame() {
  pauseMenuShown_ = false;
  const std::string path = game_ == 1 ? path_ : path_ + "." + std::to_string(game_);
  file_ = std::ofstream(path, std::ios::binary | std::ios::trunc);
  // A file that does not open does not stop the game: the error is kept, and writes to the failed
  // stream have no effect.
  if (!file_) error_ = "cannot write " + path;
  recorder_ = std::make_shared<TSGameRecorder>([this](std::string_view bytes, bool durable) {
    file_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Bytes not marked durable may stay in the stream's buffer until a later flush or the close.
    if (durable) file_.flush();
  });
  auto scene = simulator_.driver().scene();
  recorder_->setScene(scene);
  // The scene's observer is about to become the recorder, so the simulator is attached behind it.
  recorder_->setObserver(
      std::static_pointer_cast<TSGameSceneObserver>(simulator_.shared_from_this()));
  scene->setObserver(recorder_);
  scene->setTapClock(recorder_->tapClock(simulator_.driver().sharedClock()));
  recorder_->beginSegment(pending_->header, true);
}

// The pause command, the keys and the scene itself pause the game; the resume command and the
// keys resume it. Whichever did it, the menu changed between two frames, where it is recorded.
void TSSimRecorder::notePauseMenu() {
  const bool shown = simulator_.driver().screen()->shownView() == TSInGameViewPause;
  // Only a change is recorded: a menu shown for 30 frames gives one Pause, and the first frame
  // without it one Resume.
  if (shown != pauseMenuShown_)
    recorder_->lifecycle(shown ? TSRecordingEvent::Pause : TSRecordingEvent::Resume);
  pauseMenuShown_ = shown;
}

// May be called again: with no game under way it just returns the error kept so far, which is
// never cleared. The flush writes through file_, so it has to come before the close.
std::optional<std::string> TSSimRecorder::finish() {
  if (recorder_) {
    recorder_->flush(true);
    recorder_.reset();
    file_.close();
    // A stream's fail state sticks, so this catches earlier failed writes as well as a failed
    // close.
    if (file_.fail() && !error_) error_ = "cannot write " + path_;
  }
  return error_;
}

int TSRunReplay(const TSSimOptions& given, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "tessilo-sim: cannot read " << path << "\n";
    return TSSimExitBadArguments;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  TSRecordingReadResult read = TSReadRecording(bytes);
  if (!read.recording) {
    std::cerr << "tessilo-sim: " << path << ": " << read.error << "\n";
    return TSSimExitBadArguments;
  }
  if (auto beyond = TSRecordingBeyondItsGame(*read.recording)) {
    std::cerr << "tessilo-sim: " << path << ": refused: " << *beyond << "\n";
    return TSSimExitBadArguments;
  }
  // The recording decides the device and the seed: with "--seed 5" and a recording made with seed
  // 9, the replay uses 9. Other options stay as given.
  TSSimOptions options = given;
  const TSRecordingHeader& first = read.recording->segments.front().header;
  options.tablet = first.tablet;
  options.seed = first.seed;

  auto screen = std::make_shared<TSReplayScreen>();
  auto simulator = std::make_shared<TSSimulator>(options, stdout, screen);
  if (auto error = simulator->setUp()) {
    std::cerr << "tessilo-sim: " << *error << "\n";
    return TSSimExitBadArguments;
  }
  auto player = std::make_shared<TSReplayPlayer>(*read.recording, simulator->driver(), screen);
  player->setObserver(simulator);
  player->setOnSegmentStart(
      [&](const TSRecordingHeader& header) { simulator->printStart(header.seed); });
  player->runToEnd();
  simulator->printEnd();
  const TSReplayOutcome outcome = player->outcome();
  simulator->driver().dropScene();
  // Leaving the recording is a failure with its own status; a recording that was cut short but
  // matched as far as it goes only gets a note and still counts as success.
  if (outcome.diverged) {
    std::cerr << "tessilo-sim: " << path << ": the replay left the recording";
    if (outcome.failingTurn) std::cerr << " at turn " << *outcome.failingTurn;
    std::cerr << ": " << outcome.reason << "\n";
    return TSSimExitReplayDiverged;
  }
  if (!read.recording->endsCleanly)
    std::cerr << "tessilo-sim: " << path
              << ": the recording was cut short; replayed what it holds\n";
  return TSSimExitOk;
}
