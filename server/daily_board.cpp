// Seeds, days and the first-try rule of the daily board.
#include "server/daily_board.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <fstream>

#include "replay/recording.h"
#include "replay/verify.h"
#include "server/service_store.h"
#include "server/sql_connection.h"

namespace {
constexpr size_t kMinSecretBytes = 16;
}  // namespace

std::optional<TSRecordedGame> TSRecordedDailyGame(std::string_view recording) {
  const TSRecordingReadResult read = TSReadRecording(recording);
  if (!read.recording || read.recording->segments.empty()) return std::nullopt;
  return TSRecordedGame{kTSDailyGameNumber, TSVerifyBudgetSeconds(*read.recording)};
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
  for (int i = 7; i >= 0; --i) seed = (seed << 8) | mac[i];
  return seed;
}

bool TSDailyBoard::isKept(TSDayNumber day) const {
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
  if (segments.size() != 1 || !segments[0].header.savedLine.empty())
    return "a daily game is played in one go from its start";
  if (segments[0].header.seed != seed(day)) return "not the game of " + TSDayDigits(day);
  return std::nullopt;
}

TSDailyEntry TSDailyBoard::keepFirstTry(TSSqlConnection& c, const std::string& board,
                                        const std::string& playerID, int64_t value) {
  auto inserted = c.run(
      "INSERT INTO scores (leaderboard, player_id, value, verified, updated_at) "
      "VALUES ($1, $2, $3, 1, $4) ON CONFLICT (leaderboard, player_id) DO NOTHING "
      "RETURNING value",
      {board, playerID, value, TSNowSeconds()});
  if (!inserted.empty()) return {true, value};
  auto standing = c.run("SELECT value FROM scores WHERE leaderboard = $1 AND player_id = $2",
                        {board, playerID});
  return {false, standing.empty() ? value : standing[0].integer(0)};
}

std::vector<std::string> TSDailyBoard::pruneOldBoards(TSSqlConnection& c) {
  const TSDayNumber now = today();
  if (prunedOn_.exchange(now) == now) return {};
  // The identifiers' digits sort as their days do.
  const std::string oldestKept = TSDailyBoardID(now - kKeptDays);
  std::vector<std::string> boards;
  for (const auto& row : c.run("SELECT DISTINCT leaderboard FROM scores WHERE leaderboard "
                               "LIKE 'TS_DAILY_%' AND leaderboard < $1",
                               {oldestKept}))
    boards.push_back(row.text(0));
  for (const char* table : {"scores", "kept_recordings"})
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
  if (line.size() < kMinSecretBytes)
    return {"", "the daily secret is shorter than 16 bytes: " + file};
  return {line, std::nullopt};
}
