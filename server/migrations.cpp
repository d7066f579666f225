// Schema steps. A step is never edited once released: a change is a new step.
#include "server/migrations.h"

#include <array>

namespace {

// Brings a database up to the newest schema in the step table. Each step pairs a version with its
// SQL for the two dialects; the run reads the highest version recorded, applies the later steps in
// table order and records each one. A single transaction spans the whole run, so a failure in step
// 2 also undoes a step 1 applied just before it.
struct Step {
  int version;
  const char* sqlite;
  const char* postgres;
};

constexpr const char* kPlayers =
    "CREATE TABLE players ("
    " id TEXT PRIMARY KEY, alias TEXT NOT NULL, token_hash TEXT NOT NULL,"
    " friend_code TEXT NOT NULL UNIQUE, created_at BIGINT NOT NULL);"
    "CREATE TABLE friends ("
    " player_id TEXT NOT NULL REFERENCES players(id), friend_id TEXT NOT NULL REFERENCES "
    "players(id),"
    " PRIMARY KEY (player_id, friend_id));"
    "CREATE TABLE scores ("
    " leaderboard TEXT NOT NULL, player_id TEXT NOT NULL REFERENCES players(id),"
    " value BIGINT NOT NULL, verified INTEGER NOT NULL, updated_at BIGINT NOT NULL,"
    " PRIMARY KEY (leaderboard, player_id));"
    "CREATE INDEX scores_by_value ON scores (leaderboard, value);"
    "CREATE TABLE achievements ("
    " player_id TEXT NOT NULL REFERENCES players(id), identifier TEXT NOT NULL,"
    " percent DOUBLE PRECISION NOT NULL, PRIMARY KEY (player_id, identifier));"
    "CREATE TABLE receipts ("
    " player_id TEXT NOT NULL, key TEXT NOT NULL, response TEXT NOT NULL,"
    " created_at BIGINT NOT NULL, PRIMARY KEY (player_id, key));";

constexpr const char* kChallengesSqlite =
    "CREATE TABLE challenges ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, from_player TEXT NOT NULL REFERENCES players(id),"
    " to_player TEXT NOT NULL REFERENCES players(id), leaderboard TEXT NOT NULL,"
    " value BIGINT NOT NULL, message TEXT NOT NULL, created_at BIGINT NOT NULL);"
    "CREATE INDEX challenges_to ON challenges (to_player, id);"
    "CREATE INDEX challenges_from ON challenges (from_player, id);";

// Must describe the same table as the SQLite text; only the self-numbering id column is written
// differently.
constexpr const char* kChallengesPostgres =
    "CREATE TABLE challenges ("
    " id BIGSERIAL PRIMARY KEY, from_player TEXT NOT NULL REFERENCES players(id),"
    " to_player TEXT NOT NULL REFERENCES players(id), leaderboard TEXT NOT NULL,"
    " value BIGINT NOT NULL, message TEXT NOT NULL, created_at BIGINT NOT NULL);"
    "CREATE INDEX challenges_to ON challenges (to_player, id);"
    "CREATE INDEX challenges_from ON challenges (from_player, id);";

// Old receipts are found by their age.
constexpr const char* kReceiptsByAge = "CREATE INDEX receipts_by_age ON receipts (created_at);";

// Each game a player's recording proved, so that it counts once.
constexpr const char* kPlayedGames =
    "CREATE TABLE played_games ("
    " player_id TEXT NOT NULL REFERENCES players(id), game BIGINT NOT NULL,"
    " PRIMARY KEY (player_id, game));";

// The recordings kept for watching, gzipped and as base64 text.
constexpr const char* kKeptRecordings =
    "CREATE TABLE kept_recordings ("
    " leaderboard TEXT NOT NULL, player_id TEXT NOT NULL REFERENCES players(id),"
    " value BIGINT NOT NULL, gzipped TEXT NOT NULL, etag TEXT NOT NULL, bytes BIGINT NOT NULL,"
    " created_at BIGINT NOT NULL, PRIMARY KEY (leaderboard, player_id));";

// Whose game each entry of a daily board is, by the digest of its inputs: a day's seed is every
// player's, so a game is known by what was played.
constexpr const char* kDailyGames =
    "CREATE TABLE daily_games ("
    " leaderboard TEXT NOT NULL, digest TEXT NOT NULL,"
    " player_id TEXT NOT NULL REFERENCES players(id), PRIMARY KEY (leaderboard, digest));";

constexpr std::array kSteps = {
    Step{1, kPlayers, kPlayers},
    Step{2, kChallengesSqlite, kChallengesPostgres},
    Step{3, kReceiptsByAge, kReceiptsByAge},
    Step{4, kPlayedGames, kPlayedGames},
    Step{5, kKeptRecordings, kKeptRecordings},
    Step{6, kDailyGames, kDailyGames},
};

// On a new database MAX gives NULL, which COALESCE turns into 0, below the first step.
int currentVersion(TSSqlConnection& connection) {
  auto rows = connection.run("SELECT COALESCE(MAX(version), 0) FROM schema_version", {});
  return rows.empty() ? 0 : static_cast<int>(rows[0].integer(0));
}

}  // namespace

int TSLatestSchemaVersion() {
  return kSteps.back().version;
}

// A database at version 1 skips step 1, runs step 2 and returns 2. One already at 2 or above runs
// no step and returns its own version.
int TSMigrate(TSSqlConnection& connection) {
  const bool postgres = connection.dialect() == TSSqlDialectPostgreSQL;
  connection.begin();
  try {
    // Several server processes may start at once on one database: one migrates, the others wait.
    if (postgres) connection.script("SELECT pg_advisory_xact_lock(1717)");
    connection.script("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER PRIMARY KEY)");
    // Read after the lock is taken, so a process that had to wait counts the steps the other one
    // committed.
    int version = currentVersion(connection);
    for (const Step& step : kSteps) {
      if (step.version <= version) continue;
      connection.script(postgres ? step.postgres : step.sqlite);
      connection.run("INSERT INTO schema_version (version) VALUES ($1)",
                     {static_cast<int64_t>(step.version)});
      version = step.version;
    }
    connection.commit();
    return version;
  } catch (...) {
    // Undoes the steps and their version rows together, then passes the error on to the caller.
    connection.rollback();
    throw;
  }
}
