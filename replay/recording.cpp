// Writing and reading recordings. Layout (docs/recordings.md): "TSRC", the version byte, then
// pieces; a piece is its type byte, the length of its body (varint), the body and a 32-bit
// FNV-1a of type and body. Inside an events piece every item starts with a varint whose low
// four bits are the kind and whose other bits are a small argument.
#include "replay/recording.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// std::bit_cast, which the browser build's C++ library (emscripten 3.1.6) does not have yet.
template <typename To, typename From>
To bitCast(const From& from) {
  static_assert(sizeof(To) == sizeof(From));
  To to;
  // Copying the bytes keeps the exact bit pattern, where reading one type through a pointer to
  // another would be undefined.
  std::memcpy(&to, &from, sizeof to);
  return to;
}

constexpr std::string_view kMagic = "TSRC";
constexpr char kSegmentPiece = 'S';
constexpr char kEventsPiece = 'E';
// Checked before a length is used in any sum, so size + 4 in TSReadRecording cannot overflow.
constexpr size_t kMaxPieceBody = 1 << 24;
constexpr size_t kMaxText = 1 << 20;
constexpr float kGrid = 16;  // touch points on a 1/16-point grid are written as small steps

// These numbers are stored in the file, and the sixteen of them fill the four kind bits, 0 to 15,
// so reordering them changes what existing recordings mean. ItemDown to ItemUp and ItemCancel to
// ItemBecome must also keep the order of the matching TSRecordingEvent kinds, because both
// directions convert by adding an offset.
enum Item : uint8_t {
  ItemFrameRun,   // arg: frames repeating the last step
  ItemFrameStep,  // arg: zigzag of the change of step; one frame
  ItemDown,       // arg 0: grid steps follow; 1: two raw floats
  ItemMove,
  ItemUp,
  ItemCancel,
  ItemPause,
  ItemResume,
  ItemResign,
  ItemBecome,
  ItemSave,        // text
  ItemCheckpoint,  // turn, score, 8-byte digest
  ItemTapClock,    // 8-byte double
  ItemMenuHidden,  // arg: the answer
  ItemAnimation,   // 8-byte double
  ItemGameOver,    // score, level, turn
};

// Puts the sign in the lowest bit so that small steps either way stay short as varints: 0, -1, 1,
// -2 become 0, 1, 2, 3.
uint64_t zigzag(int64_t v) {
  return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
}

// Undoes zigzag: 3 shifts down to 1, and its set low bit flips every bit, giving -2.
int64_t unzigzag(uint64_t v) {
  return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
}

// The loop takes unsigned bytes so that values above 127 are not sign-extended into the hash; the
// product wraps at 32 bits by design of the hash.
uint32_t fnv32(std::string_view bytes) {
  uint32_t h = 2166136261u;
  for (unsigned char c : bytes) h = (h ^ c) * 16777619u;
  return h;
}

// Seven bits a byte, lowest first, the high bit saying that more follow: 300 becomes AC 02. Zero
// still takes one byte.
void putVarint(std::string& out, uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<char>((v & 0x7F) | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<char>(v));
}

// Lowest byte first by shifting, so the file is the same whatever the byte order of the machine.
void putFixed(std::string& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void putText(std::string& out, std::string_view text) {
  putVarint(out, text.size());
  out.append(text);
}

// The checksum leaves out the length. A wrong length makes the reader take other bytes as body and
// sum, which then fail to agree in all but rare cases.
std::string piece(char type, const std::string& body) {
  std::string out(1, type);
  putVarint(out, body.size());
  out += body;
  putFixed(out, fnv32(std::string(1, type) + body), 4);
  return out;
}

// Bounds-checked reading of one piece's body.
class Reader {
 public:
  // Holds a view, not a copy, so the bytes must outlive the reader. After a read returns false its
  // output and the position may be partly changed; callers give up at the first failure.
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool done() const { return pos_ >= bytes_.size(); }
  size_t position() const { return pos_; }

  bool varint(uint64_t* v) {
    *v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (done()) return false;
      const auto byte = static_cast<uint8_t>(bytes_[pos_++]);
      *v |= static_cast<uint64_t>(byte & 0x7F) << shift;
      // The tenth byte comes at shift 63, where one bit of room is left, so it may hold just 0 or
      // 1; anything larger would not fit in 64 bits.
      if (!(byte & 0x80)) return shift < 63 || byte <= 1;
    }
    return false;
  }
  bool fixed(uint64_t* v, int bytes) {
    // The position does not pass the end, so this subtraction cannot wrap, whereas adding to the
    // position first could.
    if (bytes_.size() - pos_ < static_cast<size_t>(bytes)) return false;
    *v = 0;
    for (int i = 0; i < bytes; ++i)
      *v |= static_cast<uint64_t>(static_cast<uint8_t>(bytes_[pos_++])) << (8 * i);
    return true;
  }
  bool real(double* v) {
    uint64_t bits = 0;
    if (!fixed(&bits, 8)) return false;
    *v = bitCast<double>(bits);
    // Infinities and NaN are refused here, so no later time or coordinate arithmetic starts from
    // one.
    return std::isfinite(*v);
  }
  bool single(float* v) {
    uint64_t bits = 0;
    if (!fixed(&bits, 4)) return false;
    *v = bitCast<float>(static_cast<uint32_t>(bits));
    return std::isfinite(*v);
  }
  bool u32(uint32_t* v) {
    uint64_t wide = 0;
    if (!varint(&wide) || wide > std::numeric_limits<uint32_t>::max()) return false;
    *v = static_cast<uint32_t>(wide);
    return true;
  }
  bool text(std::string* out) {
    uint64_t size = 0;
    // The size is held against what is left before anything is copied, so a damaged length cannot
    // ask for a huge string.
    if (!varint(&size) || size > kMaxText || size > bytes_.size() - pos_) return false;
    out->assign(bytes_.substr(pos_, size));
    pos_ += size;
    return true;
  }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
};

// Reads the fields in the order beginSegment writes them; a change to one must be made in the
// other.
bool readHeader(std::string_view body, TSRecordingHeader* h) {
  Reader r(body);
  uint64_t tablet = 0, ticks = 0, count = 0;
  // Zero ticks per second is refused because TSRecordingFrameTime divides by it. The flag byte
  // must be 0 or 1, and the tutorial count is capped before the loop relies on it.
  if (!r.text(&h->build) || !r.fixed(&tablet, 1) || tablet > 1 || !r.fixed(&h->seed, 8) ||
      !r.real(&h->timeBase) || !r.varint(&ticks) || ticks == 0 || ticks > 1000000 ||
      !r.varint(&count) || count > 1024) {
    return false;
  }
  h->tablet = tablet == 1;
  h->ticksPerSecond = static_cast<uint32_t>(ticks);
  for (uint64_t i = 0; i < count; ++i) {
    std::string id;
    uint64_t shown = 0;
    if (!r.text(&id) || !r.fixed(&shown, 1) || shown > 1) return false;
    h->tutorial.emplace_back(std::move(id), shown == 1);
  }
  // Bytes left over after the last field mean the body was not the header it claimed to be, so
  // they are refused as well.
  return r.text(&h->savedLine) && r.done();
}

// The frame state of a segment as its events are read.
struct FrameState {
  // The tick of the last frame read and the distance it lay from the one before, matching the
  // encoder's lastTicks_ and lastStep_.
  int64_t ticks = 0, step = 0;
};

// Signed overflow is undefined in C++ and these numbers come straight from the file, so a sum that
// does not fit is reported as false instead.
bool checkedAdd(int64_t a, int64_t b, int64_t* out) {
  return !__builtin_add_overflow(a, b, out);
}

// A point stored as raw floats leaves the grid position as it was, just as putPoint does;
// otherwise the steps of the next grid point would count from the wrong place.
bool readPoint(Reader& r, uint64_t arg, TSPoint* p, int32_t* gx, int32_t* gy) {
  if (arg == 1) return r.single(&p->x) && r.single(&p->y);
  if (arg != 0) return false;
  uint64_t dx = 0, dy = 0;
  if (!r.varint(&dx) || !r.varint(&dy)) return false;
  const int64_t x = *gx + unzigzag(dx), y = *gy + unzigzag(dy);
  // Whole numbers up to 2^24 are exact in a float, so dividing by 16 gives back the very
  // coordinate recorded. The encoder puts just points below 2^23 on the grid, well inside this
  // limit.
  constexpr int64_t kLimit = 1 << 24;
  if (x < -kLimit || x > kLimit || y < -kLimit || y > kLimit) return false;
  *gx = static_cast<int32_t>(x);
  *gy = static_cast<int32_t>(y);
  p->x = static_cast<float>(x) / kGrid;
  p->y = static_cast<float>(y) / kGrid;
  return true;
}

// Carried from one events piece to the next, because takePiece does not reset the encoder's side;
// TSReadRecording clears it at each segment header.
struct EventsState {
  FrameState frames;
  int32_t gx = 0, gy = 0;
};

// Appends one event per item, a run of frames staying a single event with its count. On a bad item
// the events before it are already in the list, and the caller drops the whole recording.
bool readEvents(std::string_view body, EventsState* s, std::vector<TSRecordingEvent>* out) {
  Reader r(body);
  while (!r.done()) {
    uint64_t head = 0;
    if (!r.varint(&head)) return false;
    // A head of 48 gives kind 0, a frame run, with argument 3: three more frames at the last step.
    const auto item = static_cast<uint8_t>(head & 15);
    const uint64_t arg = head >> 4;
    TSRecordingEvent e;
    switch (item) {
      case ItemFrameRun: {
        // The encoder writes no empty run. The upper bound keeps the cast to a signed number valid
        // and is what TSMeasureRecording relies on when it adds up counts.
        if (arg == 0 || arg > (1ull << 40)) return false;
        e.kind = TSRecordingEvent::Frame;
        e.count = arg;
        e.step = s->frames.step;
        int64_t total = 0;
        // The event takes the tick of the run's first frame while the state moves on to its last:
        // from tick 100 with step 8, a run of 3 starts at 108 and leaves the state at 124.
        if (__builtin_mul_overflow(static_cast<int64_t>(arg), e.step, &total) ||
            !checkedAdd(s->frames.ticks, e.step, &e.ticks) ||
            !checkedAdd(s->frames.ticks, total, &s->frames.ticks)) {
          return false;
        }
        break;
      }
      case ItemFrameStep:
        e.kind = TSRecordingEvent::Frame;
        // The argument changes the step first and the new step then moves the tick: at tick 100
        // with step 8, an argument of 2 means +1, so the step is 9 and the frame is at 109.
        if (!checkedAdd(s->frames.step, unzigzag(arg), &s->frames.step) ||
            !checkedAdd(s->frames.ticks, s->frames.step, &s->frames.ticks)) {
          return false;
        }
        e.ticks = s->frames.ticks;
        e.step = s->frames.step;
        break;
      case ItemDown:
      case ItemMove:
      case ItemUp:
        e.kind = static_cast<TSRecordingEvent::Kind>(TSRecordingEvent::TouchDown + item - ItemDown);
        if (!readPoint(r, arg, &e.point, &s->gx, &s->gy)) return false;
        break;
      case ItemCancel:
      case ItemPause:
      case ItemResume:
      case ItemResign:
      case ItemBecome:
        // The encoder writes these with argument 0, so any other value marks a malformed item.
        if (arg != 0) return false;
        e.kind =
            static_cast<TSRecordingEvent::Kind>(TSRecordingEvent::TouchCancel + item - ItemCancel);
        break;
      case ItemSave:
        e.kind = TSRecordingEvent::Save;
        if (arg != 0 || !r.text(&e.text)) return false;
        break;
      case ItemCheckpoint:
        e.kind = TSRecordingEvent::Checkpoint;
        if (arg != 0 || !r.u32(&e.turn) || !r.u32(&e.score) || !r.fixed(&e.digest, 8)) return false;
        break;
      case ItemTapClock:
      case ItemAnimation:
        e.kind =
            item == ItemTapClock ? TSRecordingEvent::TapClock : TSRecordingEvent::AnimationTime;
        if (arg != 0 || !r.real(&e.value)) return false;
        break;
      case ItemMenuHidden:
        e.kind = TSRecordingEvent::MenuHidden;
        if (arg > 1) return false;
        e.flag = arg == 1;
        break;
      case ItemGameOver:
        e.kind = TSRecordingEvent::GameOver;
        if (arg != 0 || !r.u32(&e.score) || !r.u32(&e.level) || !r.u32(&e.turn)) return false;
        break;
      default:
        return false;
    }
    out->push_back(std::move(e));
  }
  return true;
}

}  // namespace

// The separator is hashed too, so tokens "ab", "c" and "a", "bc" give different input. Order
// counts: the same tokens in another order hash differently.
uint64_t TSBoardTokensDigest(const std::vector<std::string>& tokens) {
  uint64_t h = 14695981039346656037ull;
  auto mix = [&h](unsigned char c) { h = (h ^ c) * 1099511628211ull; };
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (i > 0) mix(';');
    for (unsigned char c : tokens[i]) mix(c);
  }
  return h;
}

// Each time is worked out from the segment's base, not added to the previous one, so rounding does
// not build up over a long game. With base 10 and 60 ticks a second, tick 90 gives 11.5.
double TSRecordingFrameTime(const TSRecordingHeader& header, int64_t ticks) {
  return header.timeBase + static_cast<double>(ticks) / static_cast<double>(header.ticksPerSecond);
}

// Writing -------------------------------------------------------------------------------------

std::string TSRecordingEncoder::fileStart() {
  std::string out(kMagic);
  out.push_back(static_cast<char>(kTSRecordingVersion));
  return out;
}

std::string TSRecordingEncoder::beginSegment(const TSRecordingHeader& h) {
  // Events still queued belong to the segment before, so they are closed into their own piece
  // ahead of the new header, and before the resets below wipe the pending run.
  std::string out = takePiece();
  // Back to zero like the fresh EventsState the reader takes at a segment header; if the two
  // differed, the first steps of the segment would decode wrongly.
  lastTicks_ = lastStep_ = 0;
  repeatedFrames_ = 0;
  lastX_ = lastY_ = 0;
  std::string body;
  putText(body, h.build);
  putFixed(body, h.tablet ? 1 : 0, 1);
  putFixed(body, h.seed, 8);
  putFixed(body, bitCast<uint64_t>(h.timeBase), 8);
  putVarint(body, h.ticksPerSecond);
  putVarint(body, h.tutorial.size());
  for (const auto& [id, shown] : h.tutorial) {
    putText(body, id);
    putFixed(body, shown ? 1 : 0, 1);
  }
  putText(body, h.savedLine);
  return out + piece(kSegmentPiece, body);
}

void TSRecordingEncoder::put(uint64_t value) {
  putVarint(queued_, value);
}

// The kind must be below 16 and the argument below 2^60, since the shift drops its top four bits.
void TSRecordingEncoder::putHeader(uint8_t kind, uint64_t arg) {
  put((arg << 4) | kind);
}

// Writes the waiting run, which refers to lastStep_, so it has to be called before that step
// changes.
void TSRecordingEncoder::flushFrames() {
  if (repeatedFrames_ == 0) return;
  putHeader(ItemFrameRun, repeatedFrames_);
  repeatedFrames_ = 0;
}

// A point on the 1/16 grid (every point the game window gives) is written as steps from the
// last one; any other point as its two floats.
void TSRecordingEncoder::putPoint(uint8_t item, TSPoint p) {
  const float gx = p.x * kGrid, gy = p.y * kGrid;
  // The bound keeps the casts to int32_t below in range. An x of 10.25 is 164 sixteenths and on
  // the grid; 10.3 is about 164.8 and goes out as a raw float.
  const bool onGrid = std::fabs(gx) < (1 << 23) && std::fabs(gy) < (1 << 23) &&
                      gx == std::floor(gx) && gy == std::floor(gy);
  putHeader(item, onGrid ? 0 : 1);
  // The last grid point is left alone here, as in readPoint.
  if (!onGrid) {
    putFixed(queued_, bitCast<uint32_t>(p.x), 4);
    putFixed(queued_, bitCast<uint32_t>(p.y), 4);
    return;
  }
  const auto x = static_cast<int32_t>(gx), y = static_cast<int32_t>(gy);
  // Going from 164 to 160 is a step of -4, written as the single byte 7.
  put(zigzag(static_cast<int64_t>(x) - lastX_));
  put(zigzag(static_cast<int64_t>(y) - lastY_));
  lastX_ = x;
  lastY_ = y;
}

// Frames at ticks 8, 16 and 24 give one step item for the first, while the other two just raise a
// counter until a different step or another event comes. The event's own count is not looked at,
// so a run has to be fed in frame by frame.
void TSRecordingEncoder::add(const TSRecordingEvent& e) {
  using K = TSRecordingEvent;
  if (e.kind == K::Frame) {
    const int64_t step = e.ticks - lastTicks_;
    lastTicks_ = e.ticks;
    // A first frame at tick 0 has step 0, which equals the reset state, so it is counted as a
    // repeat and needs no step item.
    if (step == lastStep_) {
      ++repeatedFrames_;
      return;
    }
    flushFrames();
    putHeader(ItemFrameStep, zigzag(step - lastStep_));
    lastStep_ = step;
    return;
  }
  // The waiting frames ran before this event, so they go out first; otherwise the event would be
  // replayed ahead of them.
  flushFrames();
  switch (e.kind) {
    case K::TouchDown:
    case K::TouchMove:
    case K::TouchUp:
      putPoint(static_cast<uint8_t>(ItemDown + (e.kind - K::TouchDown)), e.point);
      break;
    case K::TouchCancel:
    case K::Pause:
    case K::Resume:
    case K::ResignActive:
    case K::BecomeActive:
      putHeader(static_cast<uint8_t>(ItemCancel + (e.kind - K::TouchCancel)), 0);
      break;
    case K::Save:
      putHeader(ItemSave, 0);
      putText(queued_, e.text);
      break;
    case K::Checkpoint:
      putHeader(ItemCheckpoint, 0);
      put(e.turn);
      put(e.score);
      putFixed(queued_, e.digest, 8);
      break;
    case K::TapClock:
    case K::AnimationTime:
      putHeader(e.kind == K::TapClock ? ItemTapClock : ItemAnimation, 0);
      putFixed(queued_, bitCast<uint64_t>(e.value), 8);
      break;
    case K::MenuHidden:
      putHeader(ItemMenuHidden, e.flag ? 1 : 0);
      break;
    case K::GameOver:
      putHeader(ItemGameOver, 0);
      put(e.score);
      put(e.level);
      put(e.turn);
      break;
    case K::Frame:
      break;
  }
}

// A run is cut where the piece ends and goes on as a new run in the next, since the last tick,
// step and point are kept. Later pieces thus depend on the earlier ones of their segment and must
// be written in order.
std::string TSRecordingEncoder::takePiece() {
  flushFrames();
  if (queued_.empty()) return {};
  std::string out = piece(kEventsPiece, queued_);
  queued_.clear();
  return out;
}

std::string TSEncodeRecording(const TSRecording& recording) {
  std::string out = TSRecordingEncoder::fileStart();
  TSRecordingEncoder encoder;
  for (const auto& segment : recording.segments) {
    out += encoder.beginSegment(segment.header);
    // A copy, because its tick is moved along below: an event at tick 108 with step 8 and count 3
    // is added at 108, 116 and 124.
    for (TSRecordingEvent e : segment.events) {
      // Runs are given back one frame at a time.
      const uint64_t count = e.kind == TSRecordingEvent::Frame ? e.count : 1;
      for (uint64_t i = 0; i < count; ++i) {
        encoder.add(e);
        e.ticks += e.step;
      }
    }
    out += encoder.takePiece();
  }
  return out;
}

// Reading -------------------------------------------------------------------------------------

TSRecordingReadResult TSReadRecording(std::string_view bytes) {
  TSRecordingReadResult result;
  if (bytes.size() < kMagic.size() + 1 || bytes.substr(0, kMagic.size()) != kMagic) {
    result.error = "not a Tessilo recording";
    return result;
  }
  const auto version = static_cast<uint8_t>(bytes[kMagic.size()]);
  if (version != kTSRecordingVersion) {
    result.error = "recording format version " + std::to_string(version) + " is not the version " +
                   std::to_string(kTSRecordingVersion) + " this build reads";
    return result;
  }
  // Built apart from the result and moved in at the very end, so a refusal carries a reason and no
  // half-read recording.
  TSRecording recording;
  EventsState state;
  size_t pos = kMagic.size() + 1;
  result.wholeLength = pos;
  // Gives the position of the piece that failed; wholeLength stays at the end of the last piece
  // taken in.
  auto fail = [&](const std::string& why) {
    result.error = why + " (at byte " + std::to_string(pos) + ")";
    return result;
  };
  while (pos < bytes.size()) {
    // A piece that runs past the end of the file was being written when the writer stopped.
    Reader head(bytes.substr(pos + 1));
    uint64_t size = 0;
    // Running out of bytes inside the length ends the reading quietly. If no segment was read by
    // then, the check after the loop turns this into an error.
    if (!head.varint(&size)) {
      recording.endsCleanly = false;
      break;
    }
    if (size > kMaxPieceBody) {
      if (recording.segments.empty()) return fail("a piece of the recording is too large");
      recording.endsCleanly = false;  // a damaged length: the pieces before it stay
      break;
    }
    const size_t bodyAt = pos + 1 + head.position();
    // The body and its four checksum bytes must both be there. The length was read within the
    // buffer, so bodyAt does not exceed the size and the subtraction cannot wrap.
    if (bytes.size() - bodyAt < size + 4) {
      recording.endsCleanly = false;
      break;
    }
    const char type = bytes[pos];
    const std::string_view body = bytes.substr(bodyAt, size);
    uint64_t sum = 0;
    Reader tail(bytes.substr(bodyAt + size, 4));
    // The result needs no check: the test above has shown that four bytes follow the body.
    tail.fixed(&sum, 4);
    if (fnv32(std::string(1, type) + std::string(body)) != sum) {
      // A torn last piece, or one damaged in the middle (a write that failed part way): what
      // came before it is whole and still plays.
      if (recording.segments.empty())
        return fail("the recording is damaged: a piece fails its check");
      recording.endsCleanly = false;
      break;
    }
    // From here on the piece has passed its checksum, so content that does not decode refuses the
    // whole recording instead of counting as a torn end.
    if (type == kSegmentPiece) {
      TSRecordingSegment segment;
      if (!readHeader(body, &segment.header)) return fail("a segment header cannot be read");
      recording.segments.push_back(std::move(segment));
      state = EventsState{};
    } else if (type == kEventsPiece) {
      if (recording.segments.empty()) return fail("events come before any segment header");
      if (!readEvents(body, &state, &recording.segments.back().events))
        return fail("the events of the recording cannot be read");
    } else {
      return fail("unknown piece in the recording");
    }
    // Moved on after the piece has been taken in, so errors name its first byte and wholeLength
    // covers complete pieces alone.
    pos = bodyAt + size + 4;
    result.wholeLength = pos;
  }
  if (recording.segments.empty()) {
    result.error = "the recording holds no game";
    return result;
  }
  result.recording = std::move(recording);
  return result;
}
