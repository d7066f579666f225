// Plays a recording with the real game scene on a headless driver: frames at their recorded
// times, touches and lifecycle calls before the frames they came before, and the answers the
// scene was given (tap clock, menu state, resume wait) handed back in order. Every checkpoint
// is compared as it comes; the first that differs stops the replay with its turn.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "play/headless_driver.h"
#include "play/recording_game_screen.h"
#include "play/scene_observer.h"
#include "replay/recording.h"
#include "replay/replay_limits.h"
#include "services/game_context.h"

/// A headless screen that gives the scene its recorded answers; with none left it answers as
/// the recording screen does.
class TSReplayScreen : public TSRecordingGameScreen {
 public:
  bool isGameMenuViewHidden() const override;
  double currentAnimationTime() const override;
  void queueMenuHidden(bool hidden) { menuHidden_.push_back(hidden); }
  void queueAnimationTime(double seconds) { animationTimes_.push_back(seconds); }
  void clearAnswers();

 private:
  mutable std::deque<bool> menuHidden_;
  mutable std::deque<double> animationTimes_;
};

/// How a replay went so far.
struct TSReplayOutcome {
  bool diverged = false;
  bool refused = false;  // the recording runs beyond its game: not replayed at all
  std::optional<uint32_t> failingTurn;
  std::string reason;
  bool gameOver = false;       // the scene ended the game
  bool finished = false;       // no frame of the recording is left
  uint32_t checkpoints = 0;    // checkpoints matched
  uint32_t recordedScore = 0;  // the score the recording's game over gave
  bool recordedGameOver = false;
};

/// One replay.
class TSReplayPlayer : public TSForwardingSceneObserver,
                       public std::enable_shared_from_this<TSReplayPlayer> {
 public:
  /// A player of the recording on the driver, whose screen must be `screen`. The replayed game
  /// runs in a context of its own, made from the driver's: a scratch store holding the
  /// recording's saved line and tutorial state, the recorded seed, fresh managers, no rating
  /// prompt; so watching or verifying a game changes nothing the player keeps.
  TSReplayPlayer(TSRecording recording, TSHeadlessDriver& driver,
                 std::shared_ptr<TSReplayScreen> screen);
  /// The context the replayed game runs in.
  const TSGameContext& context() const { return context_; }

  /// What a watcher's own settings change in what is drawn, never in what is played.
  struct Looks {
    bool colorMarks = false;
    bool calmFlashes = false;
    uint32_t best = 0;  ///< the best score on the HI line
  };
  /// Draws the replay with the watcher's looks (a verification keeps the recorded game's).
  void setLooks(const Looks& looks) { looks_ = looks; }

  /// Called after each segment's scene is made (the simulator prints its start line).
  void setOnSegmentStart(std::function<void(const TSRecordingHeader&)> f) {
    onSegmentStart_ = std::move(f);
  }

  /// Runs the events up to and including the next frame; false once the replay has finished
  /// or diverged. A recording beyond the limits of its game is refused before its first frame,
  /// and the replay stops at the game's end.
  bool step();
  /// The limits the recording is held to before its first frame (the defaults unless set).
  void setLimits(const TSReplayLimits& limits) { limits_ = limits; }
  /// Steps to the end.
  void runToEnd(uint64_t maxFrames = UINT64_MAX);

  const TSReplayOutcome& outcome() const { return outcome_; }
  const TSRecording& recording() const { return recording_; }
  /// Frames replayed.
  uint64_t frames() const { return frames_; }
  /// Where the finger is while it is down (watching draws it).
  std::optional<TSPoint> finger() const { return finger_; }
  /// Seconds of game time replayed, all segments together.
  double gameSeconds() const { return doneSeconds_ + segmentSeconds_; }

  void sceneDidChangeState(TSGameState from, TSGameState to) override;
  void sceneDidEndGame(uint32_t score, uint32_t level, uint32_t turn) override;

 private:
  void startSegment();
  void prepareContext(const TSRecordingHeader& header);
  bool applyEvent(const TSRecordingEvent& e);
  void diverge(std::optional<uint32_t> turn, std::string reason);
  size_t lastSaveOf(const TSRecordingSegment& segment) const;

  TSRecording recording_;
  TSHeadlessDriver& driver_;
  std::shared_ptr<TSReplayScreen> screen_;
  TSGameContext context_;
  std::optional<Looks> looks_;
  std::shared_ptr<class TSTapeClock> tapClock_;
  std::function<void(const TSRecordingHeader&)> onSegmentStart_;
  size_t segment_ = 0, event_ = 0, end_ = 0;
  uint64_t inRun_ = 0;  // frames of the current frame event already run
  bool started_ = false;
  std::deque<TSRecordingEvent> expected_;          // checkpoints of the segment still to come
  uint32_t recordedSoFar_ = 0, matchedSoFar_ = 0;  // of the segment, up to the event applied
  TSReplayOutcome outcome_;
  TSReplayLimits limits_;
  uint64_t frames_ = 0;
  double segmentSeconds_ = 0, doneSeconds_ = 0;
  std::optional<TSPoint> finger_;
};

/// The checkpoint of a scene as it stands: its turn, score and board digest.
TSRecordingEvent TSCheckpointOf(const class TSGameScene& scene);
