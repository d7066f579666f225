// Recording a game: events in, pieces out.
#include "replay/game_recorder.h"

#include "engine/clock.h"
#include "engine/settings_store.h"
#include "play/game_scene.h"
#include "play/headless_driver.h"
#include "presentation/tutorial_node.h"
#include "replay/replay_player.h"

namespace {

// The scene's tap clock: the real one, with every reading recorded.
class RecordingClock : public TSClock {
 public:
  // The recorder is held weakly, so a clock kept by the scene does not keep it alive; once it is
  // gone, readings still pass through unrecorded.
  RecordingClock(std::shared_ptr<TSClock> clock, std::weak_ptr<TSGameRecorder> recorder)
      : clock_(std::move(clock)), recorder_(std::move(recorder)) {}
  double now() const override { return clock_->now(); }
  double timeIntervalSinceReferenceDate() const override {
    // Read once: the value recorded must be the one the scene gets, and a second reading could
    // differ.
    const double value = clock_->timeIntervalSinceReferenceDate();
    if (auto r = recorder_.lock()) {
      TSRecordingEvent e;
      e.kind = TSRecordingEvent::TapClock;
      e.value = value;
      r->answer(e);
    }
    return value;
  }

 private:
  std::shared_ptr<TSClock> clock_;
  std::weak_ptr<TSGameRecorder> recorder_;
};

// The scene's screen: the real one, with its answers recorded.
class RecordingScreen : public TSGameScreen {
 public:
  // Both pointers are weak. The recorder owns this proxy, so a strong one back would form a cycle
  // that frees neither.
  RecordingScreen(std::weak_ptr<TSGameScreen> screen, std::weak_ptr<TSGameRecorder> recorder)
      : screen_(std::move(screen)), recorder_(std::move(recorder)) {}
  bool isGameMenuViewHidden() const override {
    auto s = screen_.lock();
    const bool hidden = !s || s->isGameMenuViewHidden();
    TSRecordingEvent e;
    e.kind = TSRecordingEvent::MenuHidden;
    e.flag = hidden;
    if (auto r = recorder_.lock()) r->answer(e);
    return hidden;
  }
  void blinkOverlayWithColor(TSColor color, double duration) override {
    if (auto s = screen_.lock()) s->blinkOverlayWithColor(color, duration);
  }
  void showGameMenuView(TSInGameViewType type, uint32_t score, uint32_t level) override {
    // The pause is recorded before the screen is told, so whatever the screen then sets off comes
    // later in the recording.
    if (type == TSInGameViewPause)
      if (auto r = recorder_.lock()) r->lifecycle(TSRecordingEvent::Pause);
    if (auto s = screen_.lock()) s->showGameMenuView(type, score, level);
  }
  double currentAnimationTime() const override {
    auto s = screen_.lock();
    const double seconds = s ? s->currentAnimationTime() : 0;
    TSRecordingEvent e;
    e.kind = TSRecordingEvent::AnimationTime;
    e.value = seconds;
    if (auto r = recorder_.lock()) r->answer(e);
    return seconds;
  }

 private:
  std::weak_ptr<TSGameScreen> screen_;
  std::weak_ptr<TSGameRecorder> recorder_;
};

}  // namespace

// What the tutorial will read: the stored map as it is (no map reads as nothing shown, as an
// empty one does).
std::vector<std::pair<std::string, bool>> TSTutorialStateForRecording(
    const TSSettingsStore& store) {
  std::vector<std::pair<std::string, bool>> state;
  const auto stored = store.objectForKey(kTSTutorialStateKey);
  if (stored && stored->isDictionary())
    for (const auto& [id, value] : stored->dictionaryValue())
      state.emplace_back(id, value.boolValue());
  return state;
}

void TSRecordDriverInput(TSGameRecorder& recorder, const TSHeadlessDriver& driver,
                         TSDriverInput input, TSPoint point) {
  switch (input) {
    case TSDriverInput::Frame:
      // One above the driver's count at this moment: with frame() at 41 the event carries 42.
      recorder.frame(static_cast<int64_t>(driver.frame()) + 1);
      break;
    case TSDriverInput::TouchDown:
      recorder.touch(TSRecordingEvent::TouchDown, point);
      break;
    case TSDriverInput::TouchMove:
      recorder.touch(TSRecordingEvent::TouchMove, point);
      break;
    case TSDriverInput::TouchUp:
      recorder.touch(TSRecordingEvent::TouchUp, point);
      break;
    case TSDriverInput::TouchCancel:
      recorder.touch(TSRecordingEvent::TouchCancel);
      break;
  }
}

TSGameRecorder::TSGameRecorder(Writer writer) : writer_(std::move(writer)) {}

void TSGameRecorder::write(const std::string& bytes, bool durable) {
  // An empty piece is skipped, except on a durable call, which still reaches the writer so that it
  // can secure bytes handed over earlier.
  if (bytes.empty() && !durable) return;
  written_ += bytes.size();
  writer_(bytes, durable);
}

// The file start is written for a new file only; otherwise the segment stands alone. Clearing
// `gameOver_` lets frame, touch and lifecycle add events again after an earlier game's end.
void TSGameRecorder::beginSegment(const TSRecordingHeader& header, bool newFile) {
  std::string bytes = newFile ? TSRecordingEncoder::fileStart() : std::string();
  bytes += encoder_.beginSegment(header);
  gameOver_ = false;
  write(bytes, true);
}

// Adds to the encoder only; the bytes reach the writer at the next flush, such as that of a
// checkpoint, a save or the game's end.
void TSGameRecorder::frame(int64_t ticks) {
  if (gameOver_) return;  // the recording ends with the game
  TSRecordingEvent e;
  e.kind = TSRecordingEvent::Frame;
  e.ticks = ticks;
  encoder_.add(e);
}

void TSGameRecorder::touch(TSRecordingEvent::Kind phase, TSPoint point) {
  if (gameOver_) return;  // the recording ends with the game
  TSRecordingEvent e;
  e.kind = phase;
  e.point = point;
  encoder_.add(e);
}

void TSGameRecorder::lifecycle(TSRecordingEvent::Kind kind) {
  if (gameOver_) return;  // the recording ends with the game
  TSRecordingEvent e;
  e.kind = kind;
  encoder_.add(e);
}

// Does nothing once the scene is gone or its game is over. The durable flush takes the events
// still in the encoder along with the saved line, so the recording reaches as far as the save.
void TSGameRecorder::saved() {
  auto scene = scene_.lock();
  if (!scene || scene->state() == TSGameStateGameOver) return;
  TSRecordingEvent e;
  e.kind = TSRecordingEvent::Save;
  e.text = scene->savedGameLine();
  encoder_.add(e);
  flush(true);
}

void TSGameRecorder::flush(bool durable) {
  write(encoder_.takePiece(), durable);
}

std::shared_ptr<TSClock> TSGameRecorder::tapClock(std::shared_ptr<TSClock> clock) {
  // Needs a recorder owned by a shared_ptr; otherwise weak_from_this is empty and the clock
  // records nothing.
  return std::make_shared<RecordingClock>(std::move(clock), weak_from_this());
}

std::shared_ptr<TSGameScreen> TSGameRecorder::screen(std::weak_ptr<TSGameScreen> screen) {
  // Kept here as well, so the proxy lives on even if the caller holds it weakly; another call
  // replaces it.
  screenProxy_ = std::make_shared<RecordingScreen>(std::move(screen), weak_from_this());
  return screenProxy_;
}

void TSGameRecorder::sceneDidChangeState(TSGameState from, TSGameState to) {
  TSForwardingSceneObserver::sceneDidChangeState(from, to);
  // Only entering Matching adds a checkpoint. It closes a piece holding the events since the last
  // flush, handed over without asking for durability.
  if (to != TSGameStateMatching) return;
  auto scene = scene_.lock();
  if (!scene) return;
  const TSRecordingEvent checkpoint = TSCheckpointOf(*scene);
  score_ = checkpoint.score;
  encoder_.add(checkpoint);
  flush(false);
}

void TSGameRecorder::sceneDidEndGame(uint32_t score, uint32_t level, uint32_t turn) {
  TSForwardingSceneObserver::sceneDidEndGame(score, level, turn);
  TSRecordingEvent e;
  e.kind = TSRecordingEvent::GameOver;
  e.score = score;
  e.level = level;
  e.turn = turn;
  score_ = score;
  // Shuts out later frames, touches and lifecycle events. The end event itself goes straight to
  // the encoder, past that check.
  gameOver_ = true;
  encoder_.add(e);
  flush(true);
}
