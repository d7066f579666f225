// Records a game as it runs: the program tells it of frames, touches and lifecycle calls; the
// scene's events reach it as the scene's observer (checkpoints, game over) and the scene's
// questions to its screen and clock through the two stand-ins it hands out. The bytes go to a
// writer in pieces: after every checkpoint, and durably at every save and at game over.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "play/game_screen.h"
#include "play/scene_observer.h"
#include "replay/recording.h"

class TSSettingsStore;

class TSClock;
class TSGameScene;
class TSHeadlessDriver;
enum class TSDriverInput;

/// One game's recorder.
class TSGameRecorder : public TSForwardingSceneObserver,
                       public std::enable_shared_from_this<TSGameRecorder> {
 public:
  /// Receives the bytes to append; `durable` asks for them to reach the disk before it returns.
  using Writer = std::function<void(std::string_view bytes, bool durable)>;
  explicit TSGameRecorder(Writer writer);

  /// Starts a segment; a new file also gets the file's opening bytes.
  void beginSegment(const TSRecordingHeader& header, bool newFile);
  /// The scene being recorded, for its checkpoints and saved line.
  void setScene(std::weak_ptr<TSGameScene> scene) { scene_ = std::move(scene); }

  /// A frame of the scene at `ticks` of the segment's clock.
  void frame(int64_t ticks);
  /// A touch phase at a scene point (none for a cancel).
  void touch(TSRecordingEvent::Kind phase, TSPoint point = {});
  /// Pause, Resume, ResignActive or BecomeActive.
  void lifecycle(TSRecordingEvent::Kind kind);
  /// The scene wrote its saved line: recorded with the line and written durably.
  void saved();

  /// A clock for the scene's taps that reads `clock` and records what it read.
  std::shared_ptr<TSClock> tapClock(std::shared_ptr<TSClock> clock);
  /// A screen for the scene that asks `screen` and records its answers.
  std::shared_ptr<TSGameScreen> screen(std::weak_ptr<TSGameScreen> screen);

  /// Writes what is queued.
  void flush(bool durable);
  /// Bytes handed to the writer so far.
  uint64_t bytesWritten() const { return written_; }
  /// The score of the last checkpoint or game over.
  uint32_t score() const { return score_; }
  bool gameOver() const { return gameOver_; }

  void sceneDidChangeState(TSGameState from, TSGameState to) override;
  void sceneDidEndGame(uint32_t score, uint32_t level, uint32_t turn) override;

  /// Records an answer (the stand-ins call these).
  void answer(const TSRecordingEvent& e) { encoder_.add(e); }

 private:
  void write(const std::string& bytes, bool durable);

  Writer writer_;
  TSRecordingEncoder encoder_;
  std::weak_ptr<TSGameScene> scene_;
  uint64_t written_ = 0;
  uint32_t score_ = 0;
  bool gameOver_ = false;
  std::shared_ptr<TSGameScreen> screenProxy_;
};

/// Records what a headless driver is about to feed its scene: a frame (at its frame number,
/// 60 ticks a second) or a touch.
void TSRecordDriverInput(TSGameRecorder& recorder, const TSHeadlessDriver& driver,
                         TSDriverInput input, TSPoint point);

/// The tutorial state as a recording header holds it: every event and whether it was shown.
std::vector<std::pair<std::string, bool>> TSTutorialStateForRecording(const TSSettingsStore& store);
