// The service's statements. Values are always bound. Ranks and pages come from the ordered
// index: a rank is 1 + the entries above the value, so equal scores share a rank, and every
// server process sharing one index answers the same.
#include "server/service_store.h"

#include <openssl/rand.h>

#include <chrono>
#include <cstdio>
#include <future>
#include <stdexcept>
#include <thread>
#include <unordered_map>

namespace {

// Friend codes avoid letters and digits that read alike (0/O, 1/I/L).
constexpr char kCodeAlphabet[] = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
// With 31 characters to choose from, eight places give 31^8 codes, roughly 850 billion, so two
// players rarely draw the same one.
constexpr size_t kCodeLength = 8;
// Shared by inTransaction and createPlayer: the fifth conflict in a row is passed on to the caller
// instead of being tried again.
constexpr int kAttempts = 5;

std::string randomCode() {
  unsigned char bytes[kCodeLength];
  if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes");
  std::string code;
  // The size of the array counts its closing zero, hence the - 1: the remainder is 0 to 30. A byte
  // of 40 gives 40 % 31 = 9, the letter B.
  for (unsigned char b : bytes) code += kCodeAlphabet[b % (sizeof kCodeAlphabet - 1)];
  return code;
}

// Reads by position, so a statement feeding it must select id, alias and friend_code first and in
// that order; authenticate adds token_hash as a fourth column after them.
TSPlayerRecord playerOf(const TSSqlRow& row) {
  return {row.text(0), row.text(1), row.text(2)};
}

// The positions match the SELECT list in challenges(); a column added or moved there must be moved
// here too.
TSChallengeRecord challengeOf(const TSSqlRow& row) {
  TSChallengeRecord c;
  c.id = row.integer(0);
  c.fromPlayerID = row.text(1);
  c.fromAlias = row.text(2);
  c.toPlayerID = row.text(3);
  c.toAlias = row.text(4);
  c.leaderboardID = row.text(5);
  c.value = row.integer(6);
  c.message = row.text(7);
  c.createdAt = row.integer(8);
  return c;
}

// Runs `work` in a transaction, again when a concurrent writer took the same key first.
template <typename Work>
auto inTransaction(TSSqlConnection& c, Work work) {
  // Work may run up to five times, so it must start afresh on each call and leave no effects
  // outside the transaction. The commit stands inside the try, so a conflict reported only at
  // commit is retried as well.
  for (int attempt = 1;; ++attempt) {
    c.begin();
    try {
      auto result = work(c);
      c.commit();
      return result;
    } catch (const TSSqlError& error) {
      c.rollback();
      if (!error.isConflict || attempt >= kAttempts) throw;
    } catch (...) {
      // Anything else thrown by work, such as the SeenBefore of once(), also undoes the
      // transaction but is never retried.
      c.rollback();
      throw;
    }
  }
}

// Both sides are hashes of equal length: compared without an early exit.
bool sameHash(const std::string& stored, const std::string& given) {
  if (stored.size() != given.size()) return false;
  unsigned char diff = 0;
  for (size_t i = 0; i < stored.size(); ++i) diff |= stored[i] ^ given[i];
  return diff == 0;
}

// A board lost by the index is read again from the database in pages of this many rows.
constexpr int64_t kRebuildPage = 20000;
// A read waits this long from the start of its board's loading, where its thread may wait.
constexpr auto kLoadWait = std::chrono::seconds(1);
// The loader looks again this often while another process rebuilds, or the database is away.
constexpr auto kLoadRetry = std::chrono::milliseconds(100);
// The text ends in a space because the WHERE clause is appended directly to it. Readers take the
// columns by position: player, alias, value.
constexpr const char* kScoreColumns =
    "SELECT s.player_id, p.alias, s.value FROM scores s JOIN players p ON p.id = s.player_id ";
// One total order for pages: best first, the earlier best first among equals.
constexpr const char* kBoardOrder = " ORDER BY s.value DESC, s.updated_at, s.player_id ";

}  // namespace

// Wall clock time in whole seconds, the unit of the created_at and updated_at values this store
// writes.
int64_t TSNowSeconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// Gives two digits for each random byte, high half first: a byte of 0xa7 becomes "a7", and n = 8
// gives 16 characters. Throws when the random source fails, so a weaker value is never returned.
std::string TSRandomHex(size_t n) {
  std::vector<unsigned char> bytes(n);
  if (RAND_bytes(bytes.data(), static_cast<int>(n)) != 1) throw std::runtime_error("no random");
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char b : bytes) {
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  return hex;
}

// Players and friends ------------------------------------------------------------------------

TSPlayerRecord TSServiceStore::createPlayer(const std::string& alias,
                                            const std::string& tokenHash) {
  auto c = pool_.borrow();
  for (int attempt = 1;; ++attempt) {
    // The id and the friend code are drawn anew on each attempt, so a clash with an existing
    // player is resolved by the next draw. A single INSERT needs no transaction around it.
    TSPlayerRecord player{"P" + TSRandomHex(8), alias, randomCode()};
    try {
      c->run(
          "INSERT INTO players (id, alias, token_hash, friend_code, created_at) "
          "VALUES ($1, $2, $3, $4, $5)",
          {player.id, alias, tokenHash, player.friendCode, TSNowSeconds()});
      return player;
    } catch (const TSSqlError& error) {
      if (!error.isConflict || attempt >= kAttempts) throw;
    }
  }
}

std::optional<TSPlayerRecord> TSServiceStore::authenticate(const std::string& playerID,
                                                           const std::string& tokenHash) {
  // A hash verified once stays right: a token never changes and a player is never removed.
  if (auto known = tokens_.find(playerID)) {
    // A mismatch against the remembered hash is refused here, without asking the database.
    if (!sameHash(known->tokenHash, tokenHash)) return std::nullopt;
    return known->player;
  }
  // Declared outside the block so that the borrowed connection is given up as soon as the rows are
  // read, before the hash is compared and the caches are filled.
  std::vector<TSSqlRow> rows;
  {
    auto c = pool_.borrow();
    rows =
        c->run("SELECT id, alias, friend_code, token_hash FROM players WHERE id = $1", {playerID});
  }
  if (rows.empty()) return std::nullopt;
  const std::string stored = rows[0].text(3);
  if (!sameHash(stored, tokenHash)) return std::nullopt;
  TSPlayerRecord player = playerOf(rows[0]);
  // Reached only after the hash matched, so a failed attempt leaves nothing in the cache. The hash
  // stored is the database's own.
  tokens_.put(playerID, {stored, player});
  // Lets aliasesOf name this player on a leaderboard page without a query.
  aliases_.put(playerID, player.alias);
  return player;
}

std::optional<TSPlayerRecord> TSServiceStore::playerByCode(const std::string& code) {
  auto c = pool_.borrow();
  auto rows = c->run("SELECT id, alias, friend_code FROM players WHERE friend_code = $1", {code});
  if (rows.empty()) return std::nullopt;
  return playerOf(rows[0]);
}

bool TSServiceStore::addFriend(const std::string& a, const std::string& b) {
  auto c = pool_.borrow();
  // A friendship is two rows, one in each direction, written in one transaction so that neither is
  // ever there alone. The result tells whether the row from a to b is new: on a conflict RETURNING
  // yields no row, and adding a friend again answers false.
  return inTransaction(*c, [&](TSSqlConnection& t) {
    auto added = t.run(
        "INSERT INTO friends (player_id, friend_id) VALUES ($1, $2) "
        "ON CONFLICT DO NOTHING RETURNING player_id",
        {a, b});
    t.run("INSERT INTO friends (player_id, friend_id) VALUES ($1, $2) ON CONFLICT DO NOTHING",
          {b, a});
    return !added.empty();
  });
}

bool TSServiceStore::removeFriend(const std::string& a, const std::string& b) {
  auto c = pool_.borrow();
  return inTransaction(*c, [&](TSSqlConnection& t) {
    // One statement takes out both directions, whichever player asks. The result is false when
    // there was no friendship to remove.
    auto removed = t.run(
        "DELETE FROM friends WHERE (player_id = $1 AND friend_id = $2) "
        "OR (player_id = $2 AND friend_id = $1) RETURNING player_id",
        {a, b});
    return !removed.empty();
  });
}

std::vector<TSPlayerRecord> TSServiceStore::friends(const std::string& playerID) {
  auto c = pool_.borrow();
  std::vector<TSPlayerRecord> result;
  for (const auto& row :
       c->run("SELECT p.id, p.alias, p.friend_code FROM friends f JOIN players p "
              "ON p.id = f.friend_id WHERE f.player_id = $1 ORDER BY p.alias, p.id",
              {playerID}))
    result.push_back(playerOf(row));
  return result;
}

// One direction is enough to look at, since addFriend writes both rows together and removeFriend
// deletes both.
bool TSServiceStore::areFriends(const std::string& a, const std::string& b) {
  auto c = pool_.borrow();
  return !c->run("SELECT 1 FROM friends WHERE player_id = $1 AND friend_id = $2", {a, b}).empty();
}

// Writes made once ---------------------------------------------------------------------------

namespace {

// A write whose key had its receipt already: undone, and answered from that receipt.
struct SeenBefore {};

}  // namespace

// The write may be run again after a conflict, so it must do its work through the connection it is
// given and have no other effects. The returned flag is false for a write made now and true for an
// answer repeated from an earlier receipt.
TSReceipt TSServiceStore::once(const std::string& playerID, const std::string& key,
                               const std::function<std::string(TSSqlConnection&)>& write) {
  // The write goes first and its receipt after it: a key seen before finds its receipt there,
  // and the write is undone with the transaction (or its savepoint), one statement fewer than
  // looking first for a write that is nearly always new.
  auto writeOnce = [&](TSSqlConnection& t) {
    std::string response = write(t);
    // An empty result means the key was already there. Throwing is what undoes the write made just
    // above; a plain return would commit it a second time.
    if (t.run("INSERT INTO receipts (player_id, key, response, created_at) VALUES ($1, $2, $3, "
              "$4) ON CONFLICT (player_id, key) DO NOTHING RETURNING key",
              {playerID, key, response, TSNowSeconds()})
            .empty())
      throw SeenBefore{};
    return response;
  };
  try {
    // With a batcher the write shares its transaction handling; without one it gets a transaction
    // of its own on a borrowed connection.
    if (batcher_) return TSReceipt{batcher_->run(writeOnce), false};
    auto c = pool_.borrow();
    return TSReceipt{inTransaction(*c, writeOnce), false};
  } catch (const SeenBefore&) {
  }
  // Only SeenBefore leads here. The connection borrowed in the try block has been given up by
  // then, so receipt() can borrow one without this call holding two.
  auto first = receipt(playerID, key);
  if (!first) throw std::runtime_error("a receipt seen in a write is gone");
  return TSReceipt{*first, true};
}

std::optional<std::string> TSServiceStore::receipt(const std::string& playerID,
                                                   const std::string& key) {
  auto c = pool_.borrow();
  auto seen =
      c->run("SELECT response FROM receipts WHERE player_id = $1 AND key = $2", {playerID, key});
  if (seen.empty()) return std::nullopt;
  return seen[0].text(0);
}

TSIndexEntry TSServiceStore::keepBestScore(TSSqlConnection& c, const std::string& leaderboardID,
                                           const std::string& playerID, int64_t value,
                                           bool verified) {
  // The row changes only when the new value beats the old one, so updated_at keeps the time
  // the best was first reached. A row written comes back at once; one left as it was is read.
  std::string sql =
      "INSERT INTO scores (leaderboard, player_id, value, verified, updated_at) "
      "VALUES ($1, $2, $3, $4, $5) ON CONFLICT (leaderboard, player_id) DO UPDATE SET "
      "value = excluded.value, verified = excluded.verified, updated_at = excluded.updated_at "
      "WHERE excluded.value > scores.value RETURNING value, updated_at";
  // With 500 stored, a submitted 400 or another 500 changes nothing and returns no row, so the
  // SELECT below fetches the 500 and its time. The entry returned is therefore the best that
  // stands after the write, not necessarily the value submitted.
  auto rows = c.run(sql, {leaderboardID, playerID, value, static_cast<int64_t>(verified ? 1 : 0),
                          TSNowSeconds()});
  if (rows.empty())
    rows = c.run("SELECT value, updated_at FROM scores WHERE leaderboard = $1 AND player_id = $2",
                 {leaderboardID, playerID});
  if (rows.empty()) return {playerID, value, TSNowSeconds()};
  return {playerID, rows[0].integer(0), rows[0].integer(1)};
}

// True only for the first count of this game for this player. It runs on the caller's connection,
// so the count is committed or undone together with whatever else that transaction writes.
bool TSServiceStore::countGameOnce(TSSqlConnection& c, const std::string& playerID, uint32_t game) {
  return !c.run(
               "INSERT INTO played_games (player_id, game) VALUES ($1, $2) "
               "ON CONFLICT (player_id, game) DO NOTHING RETURNING game",
               {playerID, static_cast<int64_t>(game)})
              .empty();
}

bool TSServiceStore::gameCounted(const std::string& playerID, uint32_t game) {
  auto c = pool_.borrow();
  return !c->run("SELECT 1 FROM played_games WHERE player_id = $1 AND game = $2",
                 {playerID, static_cast<int64_t>(game)})
              .empty();
}

void TSServiceStore::raiseAchievements(TSSqlConnection& c, const std::string& playerID,
                                       const std::vector<TSAchievementProgress>& progress) {
  for (const auto& p : progress) {
    // Progress only rises: a lower or equal percent leaves the row as it is, so old reports
    // arriving late or twice do no harm.
    c.run(
        "INSERT INTO achievements (player_id, identifier, percent) VALUES ($1, $2, $3) "
        "ON CONFLICT (player_id, identifier) DO UPDATE SET percent = excluded.percent "
        "WHERE excluded.percent > achievements.percent",
        {playerID, p.identifier, p.percent});
  }
}

// Leaderboards ---------------------------------------------------------------------------------

TSServiceStore::~TSServiceStore() {
  {
    // The flag is set under the mutex so that the loader cannot check it, find it false and then
    // miss the notification. The lock is released before the join, because the loader needs it to
    // finish.
    std::lock_guard lock(loadMutex_);
    stopping_ = true;
  }
  loadChanged_.notify_all();
  if (loader_.joinable()) loader_.join();
}

template <typename Read>
auto TSServiceStore::indexed(const std::string& leaderboardID, Read read) {
  // The read may be called up to three times, so it must be repeatable. The first two misses wait
  // for the board to load; the third gives up with TSIndexLoading.
  for (int attempt = 1;; ++attempt) {
    try {
      return read();
    } catch (const TSIndexNotReady&) {
      // Loaded, and lost again at once (a flush): the next request tries again.
      if (attempt >= 3) throw TSIndexLoading();
      awaitLoaded(leaderboardID);
    }
  }
}

// A small board loads in a moment, so a read may wait that long for it; a large one answers
// "try again" until it is loaded, and the server goes on serving everything else meanwhile.
void TSServiceStore::awaitLoaded(const std::string& leaderboardID) {
  std::unique_lock lock(loadMutex_);
  // The first reader to miss a board queues it and sets its start time; later readers find that
  // time and share its deadline. A reader arriving 0.4 s after the start waits at most 0.6 s more,
  // and one arriving after 3 s does not wait at all.
  auto [asked, fresh] = loading_.try_emplace(leaderboardID, Clock::now());
  const Clock::time_point until = asked->second + kLoadWait;
  if (fresh) {
    // The loader thread is started on first need, by this method or by loadIndex; the mutex held
    // in both ensures that only one is created.
    if (!loader_.joinable()) loader_ = std::thread([this] { loadBoards(); });
    loadChanged_.notify_all();
  }
  // A thread that must not block gets TSWouldWait while the first second is still running, and
  // TSIndexLoading, as for any other reader, once it is over.
  if (mayWait_ && !mayWait_()) {
    if (Clock::now() < until) throw TSWouldWait();
    throw TSIndexLoading();
  }
  // The lock is released during the wait, which lets the loader take the board out of loading_.
  // Being woken by shutdown also returns normally, and indexed() then simply reads again.
  if (!loadChanged_.wait_until(lock, until,
                               [&] { return stopping_ || !loading_.contains(leaderboardID); }))
    throw TSIndexLoading();
}

// Body of the loader thread. It holds loadMutex_ while it looks at the shared state and drops it
// around database and index work, so readers can go on queueing boards.
void TSServiceStore::loadBoards() {
  std::unique_lock lock(loadMutex_);
  while (!stopping_) {
    if (listAll_) {
      // Cleared before the lock is dropped, so a loadIndex call during the listing sets it again
      // and is not lost.
      listAll_ = false;
      std::vector<std::string> boards = listBoards_;
      lock.unlock();
      try {
        auto c = pool_.borrow();
        for (const auto& row : c->run("SELECT DISTINCT leaderboard FROM scores", {}))
          boards.push_back(row.text(0));
      } catch (const std::exception& error) {
        std::fprintf(stderr, "tessilo-server: listing the boards: %s\n", error.what());
      }
      lock.lock();
      // If the listing failed, the boards named by the caller are still queued. A board already
      // waiting keeps its earlier start time, and so its readers' deadline.
      for (const auto& board : boards) loading_.try_emplace(board, Clock::now());
    }
    if (loading_.empty()) {
      // Woken by a new board, a new listing or shutdown; the loop checks all three again, so a
      // spurious wake is harmless.
      loadChanged_.wait(lock);
      continue;
    }
    const std::string board = loading_.begin()->first;
    lock.unlock();
    // Stays false when rebuild throws, which leaves the board in loading_ to be tried again.
    bool loaded = false;
    try {
      loaded = rebuild(board);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "tessilo-server: loading the ranks of %s: %s\n", board.c_str(),
                   error.what());
    }
    lock.lock();
    if (loaded) {
      // Removal from loading_ is the sign that awaitLoaded waits for, so it must come before the
      // notification and only after a finished load.
      loading_.erase(board);
      loadChanged_.notify_all();
    } else if (!stopping_) {
      // Another process holds the rebuild, or the database or Redis is away: look again soon.
      loadChanged_.wait_for(lock, kLoadRetry);
    }
  }
}

// Pages in the order of the primary key, the next page read from the database while this one
// goes into the index; writers committing meanwhile put their own best.
bool TSServiceStore::rebuild(const std::string& leaderboardID) {
  try {
    // The size itself is not used: the call serves as a probe, which throws TSIndexNotReady when
    // the board has to be rebuilt.
    index_.size(leaderboardID);
    return true;  // loaded meanwhile
  } catch (const TSIndexNotReady&) {
  }
  // No claim means that the rebuild is held elsewhere; returning false makes the loader look again
  // after kLoadRetry.
  auto claim = index_.beginRebuild(leaderboardID);
  if (!claim) return false;
  // Each page starts after the last player id of the one before, so a page deep in the board costs
  // no more than the first and rows inserted meanwhile do not shift it.
  auto pageAfter = [this, &leaderboardID](const std::string& after) {
    auto c = pool_.borrow();
    std::vector<TSIndexEntry> page;
    for (const auto& row :
         c->run("SELECT player_id, value, updated_at FROM scores WHERE leaderboard = $1 AND "
                "player_id > $2 ORDER BY player_id LIMIT $3",
                {leaderboardID, after, kRebuildPage}))
      page.push_back({row.text(0), row.integer(1), row.integer(2)});
    return page;
  };
  std::future<std::vector<TSIndexEntry>> next =
      std::async(std::launch::async, pageAfter, std::string());
  for (;;) {
    // An error in the background read is rethrown here, on the loader thread, and is caught in
    // loadBoards. A board of 45,000 rows comes as pages of 20,000, 20,000 and 5,000, and a fourth,
    // empty page ends the loop.
    std::vector<TSIndexEntry> page = next.get();
    if (page.empty()) break;
    // Safe to take the last id only because the page is known not to be empty; the id is copied
    // for the other thread, and this page can be indexed meanwhile.
    next = std::async(std::launch::async, pageAfter, page.back().playerID);
    index_.put(leaderboardID, page);
    if (stopping_ || !index_.keepClaim(leaderboardID, *claim)) {
      // The read under way uses this store and leaderboardID by reference, so it has to end before
      // the method returns.
      next.wait();
      return false;  // stopping, or lost meanwhile: loaded again later
    }
  }
  return index_.finishRebuild(leaderboardID, *claim);
}

void TSServiceStore::loadIndex(const std::vector<std::string>& known) {
  // Only records the request and wakes the loader; it returns before any board is read.
  std::lock_guard lock(loadMutex_);
  listBoards_ = known;
  listAll_ = true;
  if (!loader_.joinable()) loader_ = std::thread([this] { loadBoards(); });
  loadChanged_.notify_all();
}

std::optional<TSIndexEntry> TSServiceStore::storedBest(const std::string& leaderboardID,
                                                       const std::string& playerID) {
  auto c = pool_.borrow();
  auto rows = c->run(
      "SELECT player_id, value, updated_at FROM scores WHERE leaderboard = $1 AND player_id = $2",
      {leaderboardID, playerID});
  if (rows.empty()) return std::nullopt;
  return TSIndexEntry{rows[0].text(0), rows[0].integer(1), rows[0].integer(2)};
}

std::optional<TSIndexEntry> TSServiceStore::best(const std::string& leaderboardID,
                                                 const std::string& playerID) {
  // The index is asked first. A player it does not hold may still have a row in the database, so
  // only an empty answer from storedBest means no score.
  if (auto held = indexed(leaderboardID, [&] { return index_.heldEntry(leaderboardID, playerID); }))
    return held;
  return storedBest(leaderboardID, playerID);
}

std::unordered_map<std::string, std::string> TSServiceStore::aliasesOf(
    const std::vector<std::string>& ids) {
  std::unordered_map<std::string, std::string> aliases;
  std::string sql = "SELECT id, alias FROM players WHERE id IN (";
  std::vector<TSSqlValue> missing;
  for (const auto& id : ids) {
    if (auto alias = aliases_.find(id)) {
      aliases[id] = *alias;
      continue;
    }
    // Only placeholder numbers go into the text, the ids are bound. With A cached and B and C not,
    // the list becomes $1, $2, and the numbering follows missing, not ids.
    sql.append(missing.empty() ? "$" : ", $").append(std::to_string(missing.size() + 1));
    missing.emplace_back(id);
  }
  // Besides saving a query, this return is needed because an empty IN () list is not valid SQL. An
  // id without a player is simply absent from the result.
  if (missing.empty()) return aliases;
  std::vector<TSSqlRow> rows;
  {
    auto c = pool_.borrow();
    rows = c->run(sql + ")", missing);
  }
  for (const auto& row : rows) {
    aliases[row.text(0)] = row.text(1);
    aliases_.put(row.text(0), row.text(1));
  }
  return aliases;
}

int64_t TSServiceStore::rankOf(const std::string& leaderboardID, int64_t value) {
  // For scores 900, 700, 700, 500 the value 700 has one entry above it and ranks 2, and 500 has
  // three above it and ranks 4. The value need not be on the board itself.
  return 1 + indexed(leaderboardID, [&] { return index_.above(leaderboardID, value); });
}

void TSServiceStore::indexBest(const std::string& leaderboardID, const std::string& playerID) {
  // The value comes from the database row and not from the caller, so the index receives the best
  // that was stored. Without a row nothing is put.
  if (auto best = storedBest(leaderboardID, playerID)) index_.put(leaderboardID, {*best});
}

std::vector<TSRankedScore> TSServiceStore::top(const std::string& leaderboardID, int64_t limit,
                                               int64_t offset) {
  auto entries = indexed(leaderboardID, [&] { return index_.range(leaderboardID, offset, limit); });
  if (entries.empty()) return {};
  std::vector<std::string> ids;
  ids.reserve(entries.size());
  for (const auto& e : entries) ids.push_back(e.playerID);
  auto aliases = aliasesOf(ids);
  std::vector<TSRankedScore> result;
  for (size_t i = 0; i < entries.size(); ++i) {
    TSRankedScore s{entries[i].playerID, aliases[entries[i].playerID], entries[i].value, 0};
    // The page may begin in the middle of a tie, so its first rank is asked from the index and the
    // others follow from position. For 900, 700, 700, 500 with offset 2, the first entry, 700,
    // gets rank 2 from rankOf, and the next, 500, gets 2 + 1 + 1 = 4.
    if (i == 0)
      s.rank = rankOf(leaderboardID, s.value);
    else if (s.value == result.back().value)
      s.rank = result.back().rank;
    else
      s.rank = offset + static_cast<int64_t>(i) + 1;
    result.push_back(std::move(s));
  }
  return result;
}

std::vector<TSRankedScore> TSServiceStore::around(const std::string& leaderboardID,
                                                  const std::string& playerID, int64_t radius) {
  auto mine = best(leaderboardID, playerID);
  if (!mine) return {};
  auto place = indexed(leaderboardID, [&] { return index_.place(leaderboardID, *mine); });
  if (!place) {
    // Committed but not yet in the index (its writer is between commit and put).
    index_.put(leaderboardID, {*mine});
    place = indexed(leaderboardID, [&] { return index_.place(leaderboardID, *mine); });
    if (!place) return {};
  }
  // Places count from 0. Place 10 with radius 3 starts at 7 and asks for 7 entries, 7 to 13; place
  // 1 starts at 0 and asks for 5, so a page near the top is shorter instead of reaching below
  // zero.
  int64_t start = std::max<int64_t>(0, *place - radius);
  return top(leaderboardID, *place - start + radius + 1, start);
}

std::vector<TSRankedScore> TSServiceStore::friendScores(const std::string& leaderboardID,
                                                        const std::string& playerID) {
  auto c = pool_.borrow();
  // Each friend's row by its key, never a walk over the board.
  auto rows = c->run(std::string(kScoreColumns) +
                         "WHERE s.leaderboard = $1 AND s.player_id IN (SELECT CAST($2 AS TEXT) "
                         "UNION ALL SELECT friend_id FROM friends WHERE player_id = $2)" +
                         kBoardOrder,
                     {leaderboardID, playerID});
  std::vector<TSRankedScore> result;
  for (size_t i = 0; i < rows.size(); ++i) {
    TSRankedScore s{rows[i].text(0), rows[i].text(1), rows[i].integer(2), 0};
    bool tie = !result.empty() && result.back().value == s.value;
    // These ranks count among the player and their friends only, not over the whole board. Scores
    // 900, 700, 700, 500 get 1, 2, 2, 4, with ties sharing a rank as in top().
    s.rank = tie ? result.back().rank : static_cast<int64_t>(i) + 1;
    result.push_back(std::move(s));
  }
  return result;
}

std::optional<TSRankedScore> TSServiceStore::rank(const std::string& leaderboardID,
                                                  const std::string& playerID) {
  auto mine = best(leaderboardID, playerID);
  if (!mine) return std::nullopt;
  auto aliases = aliasesOf({playerID});
  auto alias = aliases.find(playerID);
  // A score whose player has no alias to be found is answered as no rank.
  if (alias == aliases.end()) return std::nullopt;
  return TSRankedScore{playerID, alias->second, mine->value, rankOf(leaderboardID, mine->value)};
}

int64_t TSServiceStore::entries(const std::string& leaderboardID) {
  return indexed(leaderboardID, [&] { return index_.size(leaderboardID); });
}

std::vector<TSAchievementProgress> TSServiceStore::achievements(const std::string& playerID) {
  auto c = pool_.borrow();
  std::vector<TSAchievementProgress> result;
  for (const auto& row : c->run("SELECT identifier, percent FROM achievements "
                                "WHERE player_id = $1 ORDER BY identifier",
                                {playerID}))
    result.push_back({row.text(0), row.real(1)});
  return result;
}

// Challenges -----------------------------------------------------------------------------------

std::vector<TSChallengeRecord> TSServiceStore::sendChallenge(
    const TSChallengeRecord& challenge, const std::vector<std::string>& receivers) {
  auto c = pool_.borrow();
  // All receivers share one transaction, so either each of them gets the challenge or none does.
  // The list is created inside the work, so a retry does not carry over ids from an attempt that
  // was undone.
  return inTransaction(*c, [&](TSSqlConnection& t) {
    std::vector<TSChallengeRecord> sent;
    for (const auto& to : receivers) {
      auto rows = t.run(
          "INSERT INTO challenges (from_player, to_player, leaderboard, value, message, "
          "created_at) VALUES ($1, $2, $3, $4, $5, $6) RETURNING id",
          {challenge.fromPlayerID, to, challenge.leaderboardID, challenge.value, challenge.message,
           TSNowSeconds()});
      TSChallengeRecord record = challenge;
      record.id = rows[0].integer(0);
      record.toPlayerID = to;
      sent.push_back(std::move(record));
    }
    return sent;
  });
}

std::vector<TSChallengeRecord> TSServiceStore::challenges(const std::string& playerID,
                                                          bool received, int64_t afterID,
                                                          int64_t limit) {
  auto c = pool_.borrow();
  std::string sql =
      "SELECT c.id, c.from_player, f.alias, c.to_player, t.alias, c.leaderboard, c.value, "
      "c.message, c.created_at FROM challenges c JOIN players f ON f.id = c.from_player "
      "JOIN players t ON t.id = c.to_player WHERE ";
  // Only one of two fixed texts is added, and both use $1, so the bound values are the same for
  // received and sent challenges.
  sql += received ? "c.to_player = $1" : "c.from_player = $1";
  // Ids ascend and afterID itself is left out, so passing the last id of one page gives the next
  // page without repeats.
  sql += " AND c.id > $2 ORDER BY c.id LIMIT $3";
  std::vector<TSChallengeRecord> result;
  for (const auto& row : c->run(sql, {playerID, afterID, limit}))
    result.push_back(challengeOf(row));
  return result;
}
