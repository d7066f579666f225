// Seeds, days and the first-try rule of the daily board.
#include "server/daily_board.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include <bit>
#include <fstream>

#include "replay/recording.h"
#include "replay/verify.h"
#include "server/service_store.h"
#include "server/sql_connection.h"

namespace {
// Derives a day's seed from the server's secret, tests whether a recording was played on it, and
// keeps one score per player and day in SQL. GameInputs turns a recording's header and events into
// bytes, whose hash identifies the game. keepFirstTry takes such a digest and claims it for a
// player before it writes the score, so both belong in one transaction. The board itself holds
// only the secret, an optional fixed day and the day it last pruned.
constexpr size_t kMinSecretBytes = 16;

// The scene's inputs in one fixed form. Frames go as runs of equal gaps between their ticks, so
// a run written in one item or split over several gives the same bytes.
class GameInputs {
 public:
  explicit GameInputs(const TSRecordingHeader& header) {
    put('S');
    put(header.tablet ? 1 : 0);
    put(header.seed);
    put(std::bit_cast<uint64_t>(header.timeBase));
    put(header.ticksPerSecond);
  }
  void frames(const TSRecordingEvent& e) {
    // An empty item must stop here, since the first gap below would count a frame that is not
    // there.
    if (e.count == 0) return;
    const auto ticks = static_cast<uint64_t>(e.ticks), step = static_cast<uint64_t>(e.step);
    // The first frame is measured from the last one seen, the rest from each other. With
    // lastTicks_ at 90, an item of ticks 100, step 10, count 3 gives gaps of 10 once and 10 twice,
    // which join into one run of three and leave lastTicks_ at 120.
    gap(ticks - lastTicks_, 1);
    gap(step, e.count - 1);
    lastTicks_ = ticks + step * (e.count - 1);
  }
  // An input other than a frame: its kind, then what it carries.
  void input(const TSRecordingEvent& e) {
    // Closing the run first keeps the input's place among the frames: a touch after frame 5 and
    // one after frame 6 give different bytes.
    endRun();
    put(static_cast<uint8_t>(e.kind));
    switch (e.kind) {
      case TSRecordingEvent::TouchDown:
      case TSRecordingEvent::TouchMove:
      case TSRecordingEvent::TouchUp:
        // The exact bits are hashed, not a rounded or printed number.
        put(std::bit_cast<uint32_t>(e.point.x));
        put(std::bit_cast<uint32_t>(e.point.y));
        break;
      case TSRecordingEvent::TapClock:
      case TSRecordingEvent::AnimationTime:
        put(std::bit_cast<uint64_t>(e.value));
        break;
      case TSRecordingEvent::MenuHidden:
        put(e.flag ? 1 : 0);
        break;
      default:
        break;
    }
  }
  std::string digest() {
    // The last run is still pending here; without this, frames after the last input would be
    // missing from the hash.
    endRun();
    unsigned char sum[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(bytes_.data()), bytes_.size(), sum);
    static const char* kHex = "0123456789abcdef";
    std::string hex;
    for (unsigned char b : sum) hex += {kHex[b >> 4], kHex[b & 15]};
    return hex;
  }

 private:
  void gap(uint64_t ticks, uint64_t frames) {
    if (frames == 0) return;
    if (runFrames_ > 0 && ticks == runGap_) {
      runFrames_ += frames;
      return;
    }
    endRun();
    runGap_ = ticks;
    runFrames_ = frames;
  }
  void endRun() {
    // A count of zero means no run is open, so closing twice writes nothing.
    if (runFrames_ == 0) return;
    put('F');
    put(runGap_);
    put(runFrames_);
    runFrames_ = 0;
  }
  template <typename T>
  void put(T value) {
    // Lowest byte first, whatever the machine's own order. The argument's type sets the length: a
    // uint32_t 0x0102 becomes 02 01 00 00. Changing a field's type therefore changes digests and
    // they no longer match those already stored.
    for (size_t i = 0; i < sizeof(T); ++i)
      bytes_ += static_cast<char>((static_cast<uint64_t>(value) >> (8 * i)) & 0xff);
  }

  std::string bytes_;
  uint64_t lastTicks_ = 0, runGap_ = 0, runFrames_ = 0;
};

}  // namespace

std::string TSDailyGameDigest(const TSRecordingSegment& segment) {
  GameInputs inputs(segment.header);
  for (const TSRecordingEvent& e : segment.events) {
    switch (e.kind) {
      case TSRecordingEvent::Frame:
        inputs.frames(e);
        break;
      // What the scene wrote follows from what it was fed.
      case TSRecordingEvent::Pause:
      case TSRecordingEvent::Save:
      case TSRecordingEvent::Checkpoint:
      case TSRecordingEvent::GameOver:
        break;
      // A kind not named above enters the digest, at least as its kind byte.
      default:
        inputs.input(e);
        break;
    }
  }
  return inputs.digest();
}

std::optional<TSRecordedDayGame> TSRecordedDailyGame(std::string_view recording) {
  const TSRecordingReadResult read = TSReadRecording(recording);
  // Also nothing for a recording without segments, as the first one is read below.
  if (!read.recording || read.recording->segments.empty()) return std::nullopt;
  return TSRecordedDayGame{{kTSDailyGameNumber, TSVerifyBudgetSeconds(*read.recording)},
                           TSDailyGameDigest(read.recording->segments[0])};
}

TSDailyBoard::TSDailyBoard(std::string secret, std::optional<TSDayNumber> fixedDay)
    : secret_(std::move(secret)), fixedDay_(fixedDay) {}

TSDayNumber TSDailyBoard::today() const {
  return fixedDay_ ? *fixedDay_ : TSDayOfTime(TSNowSeconds());
}

uint64_t TSDailyBoard::seed(TSDayNumber day) const {
  const std::string message = TSDayDigits(day);
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  HMAC(EVP_sha256(), secret_.data(), static_cast<int>(secret_.size()),
       reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac, &length);
  uint64_t seed = 0;
  // The first MAC byte ends up lowest: bytes 01 02 followed by six zeros give 0x0201, or 513. A
  // new secret changes the seeds of days still open, so games begun under the old one are turned
  // away.
  for (int i = 7; i >= 0; --i) seed = (seed << 8) | mac[i];
  return seed;
}

bool TSDailyBoard::isKept(TSDayNumber day) const {
  // Read once, so both comparisons use the same day even if midnight passes between them. With
  // today at 100, days 93 to 100 are kept.
  const TSDayNumber now = today();
  return enabled() && day <= now && day >= now - kKeptDays;
}

bool TSDailyBoard::takesScores(TSDayNumber day) const {
  const TSDayNumber now = today();
  return enabled() && (day == now || day == now - 1);
}

std::optional<std::string> TSDailyBoard::notThatDaysGame(TSDayNumber day,
                                                         std::string_view recording) const {
  const TSRecordingReadResult read = TSReadRecording(recording);
  if (!read.recording) return "not a recording: " + read.error;
  const auto& segments = read.recording->segments;
  // This also rules out zero segments, so index 0 exists below. A saved line in the header marks a
  // game resumed from a save.
  if (segments.size() != 1 || !segments[0].header.savedLine.empty())
    return "a daily game is played in one go from its start";
  if (segments[0].header.seed != seed(day)) return "not the game of " + TSDayDigits(day);
  return std::nullopt;
}

std::optional<std::string> TSDailyBoard::gameOwner(TSSqlConnection& c, const std::string& board,
                                                   const std::string& digest) {
  auto rows = c.run("SELECT player_id FROM daily_games WHERE leaderboard = $1 AND digest = $2",
                    {board, digest});
  if (rows.empty()) return std::nullopt;
  return rows[0].text(0);
}

TSDailyEntry TSDailyBoard::keepFirstTry(TSSqlConnection& c, const std::string& board,
                                        const std::string& playerID, int64_t value,
                                        const std::string& digest) {
  // The game is claimed first: of two players sending it at once, the second waits here for the
  // first's commit and then finds it taken.
  const bool claimed = !c.run(
                             "INSERT INTO daily_games (leaderboard, digest, player_id) "
                             "VALUES ($1, $2, $3) ON CONFLICT (leaderboard, digest) DO NOTHING "
                             "RETURNING player_id",
                             {board, digest, playerID})
                            .empty();
  // A player sending their own game again passes this test and gets the standing score below.
  if (!claimed && gameOwner(c, board, digest) != playerID) return {true, false, 0};
  auto inserted = c.run(
      "INSERT INTO scores (leaderboard, player_id, value, verified, updated_at) "
      "VALUES ($1, $2, $3, 1, $4) ON CONFLICT (leaderboard, player_id) DO NOTHING "
      "RETURNING value",
      {board, playerID, value, TSNowSeconds()});
  // A row comes back only if the player had no score on this board. Say 500 stands and a different
  // game brings 900: nothing is inserted, the new claim is deleted and 500 is returned. A claim
  // that was there before must stay, because it belongs to the standing score.
  if (!inserted.empty()) return {false, true, value};
  // A later try is not on the board, so its game is nobody's there.
  if (claimed)
    c.run("DELETE FROM daily_games WHERE leaderboard = $1 AND digest = $2", {board, digest});
  auto standing = c.run("SELECT value FROM scores WHERE leaderboard = $1 AND player_id = $2",
                        {board, playerID});
  return {false, false, standing.empty() ? value : standing[0].integer(0)};
}

std::vector<std::string> TSDailyBoard::pruneOldBoards(TSSqlConnection& c) {
  const TSDayNumber now = today();
  // The exchange lets one of several simultaneous callers through; the others see today's number
  // already set.
  if (prunedOn_.exchange(now) == now) return {};
  // The identifiers' digits sort as their days do.
  const std::string oldestKept = TSDailyBoardID(now - kKeptDays);
  // The names are collected before the deletes, which remove the rows they come from.
  std::vector<std::string> boards;
  for (const auto& row : c.run("SELECT DISTINCT leaderboard FROM scores WHERE leaderboard "
                               "LIKE 'TS_DAILY_%' AND leaderboard < $1",
                               {oldestKept}))
    boards.push_back(row.text(0));
  // A table name cannot be a bound parameter, so it is joined in from this fixed list.
  for (const char* table : {"scores", "kept_recordings", "daily_games"})
    c.run(std::string("DELETE FROM ") + table +
              " WHERE leaderboard LIKE 'TS_DAILY_%' AND leaderboard < $1",
          {oldestKept});
  return boards;
}

TSDailySecretResult TSReadDailySecret(const std::string& file) {
  std::ifstream in(file);
  std::string line;
  if (!in || !std::getline(in, line)) return {"", "cannot read the daily secret " + file};
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  // Measured after trailing spaces and carriage returns are cut, so 15 characters and a space are
  // too short. The message spells out the limit separately from the constant.
  if (line.size() < kMinSecretBytes)
    return {"", "the daily secret is shorter than 16 bytes: " + file};
  return {line, std::nullopt};
}
