// A game's recording: everything the game scene read from outside, frame by frame, so the same
// scene code plays the game again to the same score. Value types and the file format; the
// format itself is described in docs/recordings.md.
//
// A recording is one or more segments. A game starts the first; a game restored from its saved
// line after the program ended continues the same recording in a new segment, which begins
// from the line of the previous segment's last save.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/geometry.h"

/// The format version this build writes and reads.
inline constexpr uint8_t kTSRecordingVersion = 1;

/// What one segment starts from.
struct TSRecordingHeader {
  std::string build;    ///< the program that made it ("tessilo 2a1b3c4", "tessilo-sim ...")
  bool tablet = false;  ///< device class: the 7-column board
  uint64_t seed = 0;    ///< seed of the game's random source
  double timeBase = 0;  ///< frame times are timeBase + ticks / ticksPerSecond
  uint32_t ticksPerSecond = 60;  ///< the simulator's frame rate; the window counts finer
  std::vector<std::pair<std::string, bool>> tutorial;  ///< tutorial events and whether shown
  std::string savedLine;  ///< the saved line the game started from; empty for a new game
  friend bool operator==(const TSRecordingHeader&, const TSRecordingHeader&) = default;
};

/// One thing that happened between two frames, or an answer the scene was given.
struct TSRecordingEvent {
  enum Kind : uint8_t {
    Frame,          ///< `count` frames ran, the first at `ticks`, then every `step` ticks
    TouchDown,      ///< a finger went down at `point` (scene points)
    TouchMove,      ///< it moved to `point`
    TouchUp,        ///< it lifted at `point`
    TouchCancel,    ///< it was cancelled
    Pause,          ///< the scene paused the game (shown for watching; the touch did it)
    Resume,         ///< the game screen resumed the game
    ResignActive,   ///< the application resigned active: the view paused, the game saved
    BecomeActive,   ///< the application became active: the view runs again
    Save,           ///< the scene wrote `text` as its saved line
    Checkpoint,     ///< the end of a turn: `turn`, `score` and `digest` of the board tokens
    TapClock,       ///< answer: the clock the scene read for a tap (`value`)
    MenuHidden,     ///< answer: whether the screen's menu and overlay were hidden (`flag`)
    AnimationTime,  ///< answer: the screen's wait before resumed play (`value`)
    GameOver,       ///< the game ended with `score`, `level` and `turn`
  };
  Kind kind = Frame;
  int64_t ticks = 0;
  uint64_t count = 1;
  int64_t step = 0;
  TSPoint point;
  uint32_t turn = 0, score = 0, level = 0;
  uint64_t digest = 0;
  double value = 0;
  bool flag = false;
  std::string text;
  friend bool operator==(const TSRecordingEvent&, const TSRecordingEvent&) = default;
};

/// One run of the scene from its header.
struct TSRecordingSegment {
  TSRecordingHeader header;
  std::vector<TSRecordingEvent> events;
  friend bool operator==(const TSRecordingSegment&, const TSRecordingSegment&) = default;
};

/// A whole recording as read from a file.
struct TSRecording {
  std::vector<TSRecordingSegment> segments;
  /// False when the file ends in a piece cut short (a crash while it was written) or a piece
  /// fails its check; what came before is whole.
  bool endsCleanly = true;
  friend bool operator==(const TSRecording&, const TSRecording&) = default;
};

/// A recording, or why the bytes are not one.
struct TSRecordingReadResult {
  std::optional<TSRecording> recording;
  std::string error;
  /// The bytes up to the end of the last whole piece read: where a writer continues the file.
  size_t wholeLength = 0;
};

/// Reads a recording up to its first torn or damaged piece (`endsCleanly` is then false);
/// refuses foreign or newer files, and files with no whole segment, with a reason.
TSRecordingReadResult TSReadRecording(std::string_view bytes);

/// The digest of a board's tokens that checkpoints carry (64-bit FNV-1a over "t1;t2;...").
uint64_t TSBoardTokensDigest(const std::vector<std::string>& tokens);

/// The time of a frame of a segment: the exact value the scene's update received.
double TSRecordingFrameTime(const TSRecordingHeader& header, int64_t ticks);

/// Encodes a recording as it is written: the file's opening bytes, then pieces appended as the
/// game runs. Each piece is whole on its own, so a file cut after any piece reads back.
class TSRecordingEncoder {
 public:
  /// The bytes a recording file starts with.
  static std::string fileStart();
  /// A piece that starts a new segment.
  std::string beginSegment(const TSRecordingHeader& header);
  /// Queues an event of the current segment. Frames are given one at a time (`count` 1); runs
  /// of equal steps are joined.
  void add(const TSRecordingEvent& event);
  /// A piece with the events queued since the last one (empty when none are queued).
  std::string takePiece();
  /// Whether events are queued.
  bool hasQueued() const { return !queued_.empty(); }

 private:
  void put(uint64_t value);
  void putHeader(uint8_t kind, uint64_t arg);
  void putPoint(uint8_t item, TSPoint p);
  void flushFrames();

  std::string queued_;
  int64_t lastTicks_ = 0, lastStep_ = 0;
  uint64_t repeatedFrames_ = 0;    // frames of lastStep_ not yet written
  int32_t lastX_ = 0, lastY_ = 0;  // the last point on the 1/16 grid
};

/// The program's name and the build it is ("tessilo-sim 41804ef").
std::string TSBuildIdentity(std::string_view program);

/// A whole recording in one buffer (tests, the simulator).
std::string TSEncodeRecording(const TSRecording& recording);
