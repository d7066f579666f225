// Keeping, pruning and finding the recordings of the best entries.
#include "server/kept_recordings.h"

#include <zlib.h>

#include "engine/digest.h"
#include "online/base64.h"
#include "online/service_protocol.h"
#include "server/service_store.h"
#include "server/sql_connection.h"

namespace {

// The board's best entries in its one order: best first, the earlier best first among equals.
constexpr const char* kTopPlayers =
    "SELECT player_id FROM scores WHERE leaderboard = $1 "
    "ORDER BY value DESC, updated_at, player_id LIMIT $2";

}  // namespace

std::string TSKeptRecordingTag(const std::string& recording) {
  return TSKeptRecordingETag(TSSha1Hex(recording));
}

// Compresses in one call and returns an empty string on failure. Even empty input gives a gzip
// header and trailer, so an empty result is never valid output.
std::string TSGzip(const std::string& bytes) {
  z_stream z{};
  // 15 window bits + 16: a gzip wrapper, as HTTP's Content-Encoding wants.
  if (deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  // deflateBound gives the most the stream can take with these settings, so one Z_FINISH call ends
  // it without a loop.
  std::string out(deflateBound(&z, bytes.size()) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int done = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return done == Z_STREAM_END ? out : std::string();
}

// Inflates in steps of 16384 bytes, with the limit on the inflated size, so input that expands
// hugely costs at most one step beyond it. With a limit of 100000, six full steps give 98304 and a
// seventh may reach 114688; the loop then ends and the result is refused.
std::optional<std::string> TSGunzip(const std::string& gzipped, size_t limit) {
  z_stream z{};
  if (inflateInit2(&z, 15 + 16) != Z_OK) return std::nullopt;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gzipped.data()));
  z.avail_in = static_cast<uInt>(gzipped.size());
  std::string out;
  char buffer[16384];
  int status = Z_OK;
  while (status == Z_OK && out.size() <= limit) {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    status = inflate(&z, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - z.avail_out);
    if (status == Z_BUF_ERROR && z.avail_in == 0) break;
  }
  inflateEnd(&z);
  // Z_STREAM_END comes only after the gzip trailer's checksum and length have matched, so cut off,
  // empty or damaged input gives nothing.
  if (status != Z_STREAM_END || out.size() > limit) return std::nullopt;
  return out;
}

void TSKeptRecordings::keep(TSSqlConnection& c, const std::string& board,
                            const std::string& playerID, int64_t value,
                            const std::string& recording, bool keepsOwnBest) const {
  // A verified game need not be the player's standing entry: with 900 on the board, a recording of
  // 700 is not stored. An equal score does stand, so its recording may replace the earlier one.
  auto standing = c.run("SELECT value FROM scores WHERE leaderboard = $1 AND player_id = $2",
                        {board, playerID});
  const bool stands = !standing.empty() && standing[0].integer(0) == value;
  bool inTop = false;
  for (const auto& row : c.run(kTopPlayers, {board, top_}))
    inTop = inTop || row.text(0) == playerID;
  if (stands && (inTop || keepsOwnBest)) {
    const std::string gzipped = TSGzip(recording);
    // The tag names the recording itself, so a client can ask with the copy it keeps.
    const std::string etag = TSKeptRecordingTag(recording);
    // One row per board and player, so a later recording overwrites the old one. The gzip is
    // stored as base64 text, while the bytes column counts it before that encoding.
    c.run(
        "INSERT INTO kept_recordings (leaderboard, player_id, value, gzipped, etag, bytes, "
        "created_at) VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT (leaderboard, player_id) "
        "DO UPDATE SET value = excluded.value, gzipped = excluded.gzipped, etag = excluded.etag, "
        "bytes = excluded.bytes, created_at = excluded.created_at",
        {board, playerID, value, TSEncodeBase64(gzipped), etag,
         static_cast<int64_t>(gzipped.size()), TSNowSeconds()});
  }
  // A board that keeps only its top lets go of the entry this one pushed out.
  if (!keepsOwnBest)
    c.run(std::string("DELETE FROM kept_recordings WHERE leaderboard = $1 AND player_id NOT IN (") +
              kTopPlayers + ")",
          {board, top_});
}

// Undoes the base64 from keep() but leaves the gzip. No value means no row; a row whose text does
// not decode still comes back, with empty bytes.
std::optional<TSKeptRecording> TSKeptRecordings::find(TSSqlConnection& c, const std::string& board,
                                                      const std::string& playerID) {
  auto rows = c.run(
      "SELECT gzipped, etag, value FROM kept_recordings WHERE leaderboard = $1 AND player_id = $2",
      {board, playerID});
  if (rows.empty()) return std::nullopt;
  return TSKeptRecording{TSDecodeBase64(rows[0].text(0)).value_or(std::string()), rows[0].text(1),
                         rows[0].integer(2)};
}

std::set<std::string> TSKeptRecordings::withRecordings(TSSqlConnection& c, const std::string& board,
                                                       const std::vector<std::string>& playerIDs) {
  // A page is short: its entries by key, in one statement.
  std::set<std::string> kept;
  // An empty list would make "IN ()", which PostgreSQL rejects.
  if (playerIDs.empty()) return kept;
  std::string sql =
      "SELECT player_id FROM kept_recordings WHERE leaderboard = $1 AND player_id IN (";
  std::vector<TSSqlValue> values{board};
  // The board is already $1, so the next placeholder is values.size() + 1, and a size of 1 marks
  // the first ID, which takes no comma. Two IDs give "IN ($2, $3)".
  for (const auto& id : playerIDs) {
    sql.append(values.size() == 1 ? "$" : ", $").append(std::to_string(values.size() + 1));
    values.emplace_back(id);
  }
  for (const auto& row : c.run(sql + ")", values)) kept.insert(row.text(0));
  return kept;
}
