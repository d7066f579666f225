// Playing a recording: segments, events, answers and the checkpoint comparison.
#include "replay/replay_player.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "engine/clock.h"
#include "engine/random_source.h"
#include "engine/settings_store.h"
#include "model/board.h"
#include "model/helpers.h"
#include "model/orb.h"
#include "play/game_scene.h"
#include "presentation/seeing_aids.h"
#include "presentation/tutorial_node.h"
#include "services/scores_manager.h"

/// The clock the replayed scene times its taps by: the recorded readings, in order.
class TSTapeClock : public TSClock {
 public:
  explicit TSTapeClock(std::deque<double> readings) : readings_(std::move(readings)) {}
  double now() const override { return 0; }
  double timeIntervalSinceReferenceDate() const override {
    if (readings_.empty()) return last_ += 1000;  // no double tap out of thin air
    last_ = readings_.front();
    readings_.pop_front();
    return last_;
  }

 private:
  // Mutable because the clock's reading method is const, yet each reading is taken off the front.
  mutable std::deque<double> readings_;
  mutable double last_ = 0;
};

// Each question uses up one recorded answer, so the scene must ask in the same order as when it
// was recorded. Once they run out, the base class answers.
bool TSReplayScreen::isGameMenuViewHidden() const {
  if (menuHidden_.empty()) return TSRecordingGameScreen::isGameMenuViewHidden();
  const bool hidden = menuHidden_.front();
  menuHidden_.pop_front();
  return hidden;
}

double TSReplayScreen::currentAnimationTime() const {
  if (animationTimes_.empty()) return TSRecordingGameScreen::currentAnimationTime();
  const double seconds = animationTimes_.front();
  animationTimes_.pop_front();
  return seconds;
}

// Answers one segment left unasked would otherwise be handed to the next and shift all of its own.
void TSReplayScreen::clearAnswers() {
  menuHidden_.clear();
  animationTimes_.clear();
}

// Reads the scene as it stands, so it must be called at the moment the state is reached. The
// tokens follow the order of the board's orbs, and the digest depends on that order.
TSRecordingEvent TSCheckpointOf(const TSGameScene& scene) {
  std::vector<std::string> tokens;
  for (const auto& orb : scene.board()->orbs()) tokens.push_back(orb->description());
  TSRecordingEvent e;
  e.kind = TSRecordingEvent::Checkpoint;
  e.turn = scene.turn();
  e.score = scene.score();
  e.digest = TSBoardTokensDigest(tokens);
  return e;
}

namespace {

// Works on a copy of the driver's context with a settings store in memory, so the saved line and
// tutorial state of a replay are not written to the driver's own store. The seed is replaced by
// prepareContext before a scene starts.
TSGameContext replayContext(const TSEngineContext& driver) {
  TSEngineContext engine = driver;
  engine.settings = std::make_shared<TSMemorySettingsStore>();
  engine.random = std::make_shared<TSSeededRandomSource>(0);
  engine.ratingPrompt = nullptr;
  return TSMakeGameContext(std::move(engine));
}

}  // namespace

TSReplayPlayer::TSReplayPlayer(TSRecording recording, TSHeadlessDriver& driver,
                               std::shared_ptr<TSReplayScreen> screen)
    : recording_(std::move(recording)),
      driver_(driver),
      screen_(std::move(screen)),
      context_(replayContext(driver.context())) {}

// The segment's seed, saved line and tutorial state, for the scene it starts.
void TSReplayPlayer::prepareContext(const TSRecordingHeader& header) {
  // A new source for each segment, so its draws begin at the start of the recorded seed's
  // sequence.
  context_.random = std::make_shared<TSSeededRandomSource>(header.seed);
  TSSettingsStore& store = *context_.settings;
  TSValue::DictionaryType tutorial;
  for (const auto& [id, shown] : header.tutorial) tutorial[id] = TSValue(shown);
  store.setObject(kTSTutorialStateKey, TSValue(std::move(tutorial)));
  // The store lives on from segment to segment, so a new game has to remove the line an earlier
  // one may have left.
  if (header.savedLine.empty())
    store.removeObjectForKey(kTSSavedGameKey);
  else
    store.setObject(kTSSavedGameKey, header.savedLine);
  if (looks_) {
    TSSetColorMarksEnabled(store, looks_->colorMarks);
    TSSetCalmFlashesEnabled(store, looks_->calmFlashes);
    if (context_.scores) context_.scores->saveScore(looks_->best);
  }
  store.synchronize();
  // Handed over after the store is filled and before startSegment starts the scene.
  driver_.setContext(context_);
}

// A segment that another follows ends at its last save: the next one started from that line.
size_t TSReplayPlayer::lastSaveOf(const TSRecordingSegment& segment) const {
  // Returns the position just past the save, which serves as the end: for frame, save, frame it is
  // 2, so the save is still checked and the last frame is dropped. Without a save the whole
  // segment is played.
  for (size_t i = segment.events.size(); i > 0; --i)
    if (segment.events[i - 1].kind == TSRecordingEvent::Save) return i;
  return segment.events.size();
}

void TSReplayPlayer::startSegment() {
  const TSRecordingSegment& segment = recording_.segments[segment_];
  // A replay on the other device class is reported as a divergence before any scene is started for
  // the segment.
  if (segment.header.tablet != TSIsTablet(context_.deviceClass)) {
    diverge(std::nullopt, segment.header.tablet ? "the recording was made on a tablet"
                                                : "the recording was made on a phone");
    return;
  }
  const bool last = segment_ + 1 == recording_.segments.size();
  end_ = last ? segment.events.size() : lastSaveOf(segment);
  event_ = 0;
  inRun_ = 0;
  segmentSeconds_ = 0;
  prepareContext(segment.header);
  screen_->clearAnswers();
  std::deque<double> taps;
  expected_.clear();
  // Answers are queued ahead because the scene may ask while a frame or touch is still being
  // played, before step() gets to the answer's event. The loop stops at end_, so what was recorded
  // after the last save is not expected.
  for (size_t i = 0; i < end_; ++i) {
    const TSRecordingEvent& e = segment.events[i];
    if (e.kind == TSRecordingEvent::MenuHidden) screen_->queueMenuHidden(e.flag);
    if (e.kind == TSRecordingEvent::AnimationTime) screen_->queueAnimationTime(e.value);
    if (e.kind == TSRecordingEvent::TapClock) taps.push_back(e.value);
    if (e.kind == TSRecordingEvent::Checkpoint) expected_.push_back(e);
  }
  tapClock_ = std::make_shared<TSTapeClock>(std::move(taps));
  recordedSoFar_ = matchedSoFar_ = 0;
  finger_.reset();
  // The segment before may have ended while the application was inactive, leaving the view paused.
  driver_.view().setPaused(false);
  driver_.startScene();
  driver_.scene()->setTapClock(tapClock_);
  // The player has to be owned by a shared_ptr; otherwise this pointer is empty and no checkpoint
  // reaches the player.
  driver_.scene()->setObserver(weak_from_this());
  if (onSegmentStart_) onSegmentStart_(segment.header);
}

// Keeps the first reason, as later differences tend to follow from it.
void TSReplayPlayer::diverge(std::optional<uint32_t> turn, std::string reason) {
  if (outcome_.diverged) return;
  outcome_.diverged = true;
  outcome_.failingTurn = turn;
  outcome_.reason = std::move(reason);
}

bool TSReplayPlayer::applyEvent(const TSRecordingEvent& e) {
  using K = TSRecordingEvent;
  TSGameScene& scene = *driver_.scene();
  switch (e.kind) {
    case K::TouchDown:
      driver_.touchDown(e.point);
      finger_ = e.point;
      break;
    case K::TouchMove:
      driver_.touchMove(e.point);
      // Updated just while a finger is down, so a stray move does not bring one into being.
      if (finger_) finger_ = e.point;
      break;
    case K::TouchUp:
      driver_.touchUp(e.point);
      finger_.reset();
      break;
    case K::TouchCancel:
      driver_.touchCancel();
      finger_.reset();
      break;
    case K::Pause:  // the keys pause the scene directly; a touch has done it already
      if (!scene.gamePaused() && scene.state() != TSGameStateGameOver) scene.pauseGame();
      break;
    case K::Resume:
      screen_->hideMenu();
      scene.resumeGame();
      break;
    case K::ResignActive:
      driver_.view().setPaused(true);
      break;
    case K::BecomeActive:
      driver_.view().setPaused(false);
      break;
    case K::Save:
      // The scene's own line is compared as text with the recorded one, which can show a
      // difference the checkpoints do not cover. A game already over is not compared.
      if (scene.state() != TSGameStateGameOver && scene.savedGameLine() != e.text)
        diverge(scene.turn(), "the saved game of turn " + std::to_string(scene.turn()) +
                                  " differs from the recorded one");
      break;
    case K::GameOver:
      outcome_.recordedGameOver = true;
      outcome_.recordedScore = e.score;
      if (scene.state() != TSGameStateGameOver || scene.score() != e.score)
        diverge(e.turn, "the recorded game ended at turn " + std::to_string(e.turn) + " with " +
                            std::to_string(e.score) + " points; the replay has " +
                            std::to_string(scene.score()) + " at turn " +
                            std::to_string(scene.turn()));
      break;
    // sceneDidChangeState raises matchedSoFar_ as the scene plays. With two matched, the third
    // recorded checkpoint makes 3 > 2 and the replay has diverged.
    case K::Checkpoint:
      // Recorded after the frame that reached it: a replay on course has reached it too.
      if (++recordedSoFar_ > matchedSoFar_)
        diverge(e.turn, "the replay did not reach the checkpoint of turn " +
                            std::to_string(e.turn) + " (it rests at turn " +
                            std::to_string(scene.turn()) + " with " +
                            std::to_string(scene.score()) + " points)");
      break;
    default:  // answers were taken when the segment started
      break;
  }
  return !outcome_.diverged;
}

// Applies the events up to the next frame and plays that one frame. True means a frame ran and the
// replay is still on course; false means it has finished, diverged or been refused.
bool TSReplayPlayer::step() {
  if (!started_) {
    started_ = true;
    if (auto beyond = TSRecordingBeyondItsGame(recording_, limits_)) {
      diverge(std::nullopt, "refused: " + *beyond);
      outcome_.refused = true;
      return false;
    }
    startSegment();
  }
  while (!outcome_.diverged && !outcome_.finished) {
    const TSRecordingSegment& segment = recording_.segments[segment_];
    if (event_ >= end_) {
      // Checkpoints still waiting at the segment's end were recorded but not reached by the scene.
      if (!expected_.empty()) {
        diverge(expected_.front().turn,
                "the replay did not reach the recorded checkpoint of turn " +
                    std::to_string(expected_.front().turn));
      } else if (segment_ + 1 < recording_.segments.size()) {
        ++segment_;
        // The finished segment's length is added here because startSegment sets segmentSeconds_
        // back to zero.
        doneSeconds_ += segmentSeconds_;
        startSegment();
        continue;
      }
      // Also set when a checkpoint was missed just above, so finished means the events were used
      // up, not that the replay matched.
      outcome_.finished = true;
      break;
    }
    const TSRecordingEvent& e = segment.events[event_];
    if (e.kind != TSRecordingEvent::Frame) {
      ++event_;
      applyEvent(e);
      continue;
    }
    // Just frames are refused after the game's end; the recorded game over and other events that
    // follow it are still applied and compared.
    if (outcome_.gameOver) {
      diverge(driver_.scene()->turn(), "the replayed game ended at turn " +
                                           std::to_string(driver_.scene()->turn()) +
                                           "; the recording goes on");
      break;
    }
    // A run is played one frame per call, inRun_ counting those done: for a run from tick 108 with
    // step 8, the third frame is at 108 + 2 * 8 = 124.
    const int64_t ticks = e.ticks + static_cast<int64_t>(inRun_) * e.step;
    if (++inRun_ >= e.count) {
      inRun_ = 0;
      ++event_;
    }
    ++frames_;
    segmentSeconds_ = TSRecordingFrameTime(segment.header, ticks) - segment.header.timeBase;
    driver_.stepAt(TSRecordingFrameTime(segment.header, ticks), gameSeconds());
    return !outcome_.diverged;
  }
  return false;
}

// The limit is on all frames played since the player was made, not on this call: after 100 frames,
// a limit of 150 plays 50 more.
void TSReplayPlayer::runToEnd(uint64_t maxFrames) {
  while (frames_ < maxFrames && step()) {
  }
}

// Runs inside the driver's calls while the scene plays, so a divergence found here stops step()
// once the frame returns.
void TSReplayPlayer::sceneDidChangeState(TSGameState from, TSGameState to) {
  TSForwardingSceneObserver::sceneDidChangeState(from, to);
  if (to != TSGameStateMatching || outcome_.diverged) return;
  const TSRecordingEvent now = TSCheckpointOf(*driver_.scene());
  // An extra checkpoint counts against the replay just when the recording ends cleanly, this is
  // its last segment and its game over event has been applied; otherwise it is passed over.
  if (expected_.empty()) {
    // A recording cut short by a crash may end just before a checkpoint it had reached.
    if (recording_.endsCleanly && segment_ + 1 == recording_.segments.size() &&
        outcome_.recordedGameOver)
      diverge(now.turn, "the replay goes on past the recording's last checkpoint");
    return;
  }
  // Copied, because pop_front destroys the entry and its values are still needed for the message.
  const TSRecordingEvent want = expected_.front();
  expected_.pop_front();
  if (now.turn == want.turn && now.score == want.score && now.digest == want.digest) {
    ++outcome_.checkpoints;
    ++matchedSoFar_;
    return;
  }
  // The text takes 47 characters and its end mark, since both digests are padded to 16 hex digits.
  char digests[80];
  std::snprintf(digests, sizeof digests, "board %016" PRIx64 " against %016" PRIx64, want.digest,
                now.digest);
  diverge(want.turn, "checkpoint of turn " + std::to_string(want.turn) +
                         " differs: recorded score " + std::to_string(want.score) +
                         ", replayed score " + std::to_string(now.score) + " at turn " +
                         std::to_string(now.turn) + ", " + digests);
}

void TSReplayPlayer::sceneDidEndGame(uint32_t score, uint32_t level, uint32_t turn) {
  // Just noted here: step() diverges if another frame follows, and the score is compared when the
  // recorded game over event is applied.
  outcome_.gameOver = true;
  TSForwardingSceneObserver::sceneDidEndGame(score, level, turn);
}
