// Each board is a sorted set scored by the negated value, so Redis's ascending order is the
// board's; the member is the best's time (16 hex digits) and the player's identifier, which
// orders equal values as the database's pages do. A hash maps each player to its member, so a
// new best replaces the old one. A board counts as loaded only while its "ready" key holds the
// Redis server's run ID: a flush removes it and a restart changes the ID, and either way the
// next read rebuilds the board from the database.
#include "server/redis_rank_index.h"

#include <hiredis/hiredis.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace {

constexpr int kClaimMillis = 15000;

// Keeps each best, for (player, member, score) triples of distinct players: a player's old
// member goes only when the new value is higher (its score lower, the value being negated). Two
// bests in one second share a member: ZADD then moves it. The old members are read in one
// HMGET and the kept ones written in one ZADD and one HSET, so a rebuild costs Redis a few
// commands a call rather than four a player.
constexpr const char* kPutScript = R"(
local n = #ARGV / 3
local players = {}
for i = 1, n do players[i] = ARGV[3 * i - 2] end
local olds = redis.call('HMGET', KEYS[2], unpack(players))
local zadd, hset, zrem = {}, {}, {}
for i = 1, n do
  local player, member, score = ARGV[3 * i - 2], ARGV[3 * i - 1], ARGV[3 * i]
  local old = olds[i]
  local keep = true
  if old then
    local held = redis.call('ZSCORE', KEYS[1], old)
    if held and tonumber(held) <= tonumber(score) then
      keep = false
    elseif old ~= member then
      zrem[#zrem + 1] = old
    end
  end
  if keep then
    zadd[#zadd + 1] = score
    zadd[#zadd + 1] = member
    hset[#hset + 1] = player
    hset[#hset + 1] = member
  end
end
if #zrem > 0 then redis.call('ZREM', KEYS[1], unpack(zrem)) end
if #zadd > 0 then
  redis.call('ZADD', KEYS[1], unpack(zadd))
  redis.call('HSET', KEYS[2], unpack(hset))
end
return 0)";
// Entries per call of the script: a rebuild's page costs a few calls, not one per player, and
// no call holds Redis for long.
constexpr size_t kPutBatch = 500;

// A read of a loaded board only.
constexpr const char* kCheckedScript = R"(
if redis.call('GET', KEYS[2]) ~= ARGV[1] then return redis.error_reply('NOTREADY') end
return redis.call(ARGV[2], KEYS[1], unpack(ARGV, 3)))";

// A player's member and score on a loaded board, or nothing.
constexpr const char* kEntryScript = R"(
if redis.call('GET', KEYS[3]) ~= ARGV[1] then return redis.error_reply('NOTREADY') end
local member = redis.call('HGET', KEYS[2], ARGV[2])
if not member then return false end
local score = redis.call('ZSCORE', KEYS[1], member)
if not score then return false end
return {member, score})";

constexpr const char* kFinishScript = R"(
if redis.call('GET', KEYS[1]) ~= ARGV[1] then return 0 end
redis.call('SET', KEYS[2], ARGV[2])
redis.call('DEL', KEYS[1])
return 1)";

constexpr const char* kKeepClaimScript = R"(
if redis.call('GET', KEYS[1]) ~= ARGV[1] then return 0 end
return redis.call('PEXPIRE', KEYS[1], ARGV[2]))";

struct Keys {
  std::string order, members, ready, claim;
};

Keys keysOf(const std::string& board) {
  std::string base = "tessilo:rank:{" + board + "}:";
  return {base + "order", base + "members", base + "ready", base + "claim"};
}

std::string memberOf(const TSIndexEntry& e) {
  // The sign bit flipped makes the hex text order the signed times.
  uint64_t time = static_cast<uint64_t>(e.updatedAt) ^ (uint64_t{1} << 63);
  static const char kDigits[] = "0123456789abcdef";
  std::string member(16, '0');
  for (int i = 15; i >= 0; --i, time >>= 4) member[i] = kDigits[time & 15];
  return member + e.playerID;
}

TSIndexEntry entryOf(const std::string& member, const std::string& score) {
  TSIndexEntry e;
  if (member.size() < 16) return e;
  uint64_t time = std::strtoull(member.substr(0, 16).c_str(), nullptr, 16);
  e.updatedAt = static_cast<int64_t>(time ^ (uint64_t{1} << 63));
  e.playerID = member.substr(16);
  e.value = -std::llround(std::strtod(score.c_str(), nullptr));
  return e;
}

std::string negated(int64_t value) {
  return std::to_string(-value);
}

struct ReplyFree {
  void operator()(redisReply* r) const { freeReplyObject(r); }
};
using Reply = std::unique_ptr<redisReply, ReplyFree>;

// A connection that broke: the call is tried once more on a new one.
struct BrokenConnection : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string text(const redisReply* r) {
  return r && (r->type == REDIS_REPLY_STRING || r->type == REDIS_REPLY_STATUS)
             ? std::string(r->str, r->len)
             : std::string();
}

}  // namespace

std::optional<TSRedisAddress> TSParseRedisURL(const std::string& url) {
  const std::string scheme = "redis://";
  if (url.rfind(scheme, 0) != 0) return std::nullopt;
  std::string rest = url.substr(scheme.size());
  TSRedisAddress a;
  if (size_t at = rest.rfind('@'); at != std::string::npos) {
    std::string user = rest.substr(0, at);
    a.password = user.substr(user.find(':') == std::string::npos ? 0 : user.find(':') + 1);
    rest = rest.substr(at + 1);
  }
  if (size_t slash = rest.find('/'); slash != std::string::npos) {
    std::string db = rest.substr(slash + 1);
    rest = rest.substr(0, slash);
    char* end = nullptr;
    long n = std::strtol(db.c_str(), &end, 10);
    if (!db.empty() && (*end != '\0' || n < 0 || n > 1000)) return std::nullopt;
    a.database = static_cast<int>(n);
  }
  if (size_t colon = rest.rfind(':'); colon != std::string::npos) {
    std::string port = rest.substr(colon + 1);
    char* end = nullptr;
    long n = std::strtol(port.c_str(), &end, 10);
    if (port.empty() || *end != '\0' || n < 1 || n > 65535) return std::nullopt;
    a.port = static_cast<int>(n);
    rest = rest.substr(0, colon);
  }
  if (rest.empty()) return std::nullopt;
  a.host = rest;
  return a;
}

// One hiredis context and the run ID of the server it reached.
class TSRedisRankIndex::Connection {
 public:
  explicit Connection(const TSRedisAddress& address) : address_(address) { connect(); }
  ~Connection() { close(); }

  /// Whether the next call connects first.
  bool broken() const { return context_ == nullptr; }

  /// The run ID of the server reached, connecting first when the last call broke.
  const std::string& runID() {
    if (!context_) connect();
    return runID_;
  }

  Reply command(const std::vector<std::string>& args) {
    appendCommand(args);
    return nextReply();
  }

  void appendCommand(const std::vector<std::string>& args) {
    if (!context_) connect();
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    for (const auto& a : args) {
      argv.push_back(a.data());
      lengths.push_back(a.size());
    }
    if (redisAppendCommandArgv(context_, static_cast<int>(args.size()), argv.data(),
                               lengths.data()) != REDIS_OK)
      fail();
  }

  Reply nextReply() {
    void* reply = nullptr;
    if (redisGetReply(context_, &reply) != REDIS_OK || !reply) fail();
    return Reply(static_cast<redisReply*>(reply));
  }

  /// Drops the context so that the next call connects again.
  void close() {
    if (context_) redisFree(context_);
    context_ = nullptr;
  }

 private:
  [[noreturn]] void fail() {
    std::string what = context_ && context_->errstr[0] ? context_->errstr : "no connection";
    close();
    throw BrokenConnection("redis: " + what);
  }

  void connect() {
    timeval wait{2, 0};
    context_ = redisConnectWithTimeout(address_.host.c_str(), address_.port, wait);
    if (!context_ || context_->err) {
      std::string what = context_ ? context_->errstr : "out of memory";
      close();
      throw BrokenConnection("cannot reach Redis at " + address_.host + ":" +
                             std::to_string(address_.port) + ": " + what);
    }
    timeval io{5, 0};
    redisSetTimeout(context_, io);
    if (!address_.password.empty()) expectOK({"AUTH", address_.password});
    if (address_.database != 0) expectOK({"SELECT", std::to_string(address_.database)});
    Reply info = command({"INFO", "server"});
    std::string all = text(info.get());
    size_t at = all.find("run_id:");
    if (at == std::string::npos) {
      close();
      throw BrokenConnection("redis: INFO gave no run_id");
    }
    runID_ = all.substr(at + 7, all.find_first_of("\r\n", at) - at - 7);
  }

  void expectOK(const std::vector<std::string>& args) {
    Reply r = command(args);
    if (r->type == REDIS_REPLY_ERROR) {
      std::string what(r->str, r->len);
      close();
      throw std::runtime_error("redis: " + args[0] + " refused: " + what);
    }
  }

  TSRedisAddress address_;
  redisContext* context_ = nullptr;
  std::string runID_;
};

TSRedisRankIndex::TSRedisRankIndex(const TSRedisAddress& address, size_t connections)
    : address_(address) {
  for (size_t i = 0; i < connections; ++i) {
    try {
      idle_.push_back(std::make_unique<Connection>(address));
    } catch (const BrokenConnection& e) {
      throw std::runtime_error(e.what());
    }
  }
}

TSRedisRankIndex::~TSRedisRankIndex() = default;

std::unique_ptr<TSRedisRankIndex::Connection> TSRedisRankIndex::borrow() {
  std::unique_lock lock(mutex_);
  if (idle_.empty() && mayWait_ && !mayWait_()) throw TSWouldWait();
  returned_.wait(lock, [this] { return !idle_.empty(); });
  auto c = std::move(idle_.back());
  idle_.pop_back();
  return c;
}

void TSRedisRankIndex::giveBack(std::unique_ptr<Connection> c) {
  {
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(c));
  }
  returned_.notify_one();
}

// Runs `call` on a borrowed connection, once more on a new connection when it broke (Redis
// restarted, or a time-out). Connecting is left to threads that may wait.
template <typename Call>
auto TSRedisRankIndex::withConnection(Call call) {
  auto c = borrow();
  struct Return {
    TSRedisRankIndex& index;
    std::unique_ptr<Connection>& c;
    ~Return() { index.giveBack(std::move(c)); }
  } giveBackLater{*this, c};
  const bool mayConnect = !mayWait_ || mayWait_();
  if (c->broken() && !mayConnect) throw TSWouldWait();
  try {
    return call(*c);
  } catch (const BrokenConnection&) {
    c->close();
    if (!mayConnect) throw TSWouldWait();
  }
  try {
    return call(*c);
  } catch (const BrokenConnection& e) {
    throw std::runtime_error(e.what());
  }
}

namespace {

// A checked read's reply, or TSIndexNotReady.
Reply checked(TSRedisRankIndex::Connection& c, const std::string& board,
              std::vector<std::string> command) {
  Keys k = keysOf(board);
  std::vector<std::string> args = {"EVAL", kCheckedScript, "2", k.order, k.ready, c.runID()};
  args.insert(args.end(), command.begin(), command.end());
  Reply r = c.command(args);
  if (r->type == REDIS_REPLY_ERROR) {
    std::string what(r->str, r->len);
    if (what.find("NOTREADY") != std::string::npos) throw TSIndexNotReady();
    throw std::runtime_error("redis: " + what);
  }
  return r;
}

}  // namespace

namespace {

// One entry a player, as the script wants: the higher value, the first put among equals.
std::vector<TSIndexEntry> bestOfEachPlayer(const std::vector<TSIndexEntry>& entries) {
  std::unordered_map<std::string, size_t> at;
  std::vector<TSIndexEntry> best;
  best.reserve(entries.size());
  for (const auto& e : entries) {
    auto [it, fresh] = at.try_emplace(e.playerID, best.size());
    if (fresh)
      best.push_back(e);
    else if (e.value > best[it->second].value)
      best[it->second] = e;
  }
  return best;
}

}  // namespace

void TSRedisRankIndex::put(const std::string& board, const std::vector<TSIndexEntry>& all) {
  if (all.empty()) return;
  const std::vector<TSIndexEntry> entries = all.size() == 1 ? all : bestOfEachPlayer(all);
  Keys k = keysOf(board);
  withConnection([&](Connection& c) {
    size_t calls = 0;
    for (size_t first = 0; first < entries.size(); first += kPutBatch, ++calls) {
      std::vector<std::string> args = {"EVAL", kPutScript, "2", k.order, k.members};
      for (size_t i = first; i < std::min(entries.size(), first + kPutBatch); ++i) {
        args.push_back(entries[i].playerID);
        args.push_back(memberOf(entries[i]));
        args.push_back(negated(entries[i].value));
      }
      c.appendCommand(args);
    }
    std::string error;
    for (size_t i = 0; i < calls; ++i) {
      Reply r = c.nextReply();
      if (r->type == REDIS_REPLY_ERROR) error.assign(r->str, r->len);
    }
    if (!error.empty()) throw std::runtime_error("redis: " + error);
    return 0;
  });
}

int64_t TSRedisRankIndex::above(const std::string& board, int64_t value) {
  return withConnection([&](Connection& c) {
    return checked(c, board, {"ZCOUNT", "-inf", std::string("(").append(negated(value))})->integer;
  });
}

std::optional<int64_t> TSRedisRankIndex::place(const std::string& board,
                                               const TSIndexEntry& entry) {
  return withConnection([&](Connection& c) -> std::optional<int64_t> {
    Reply r = checked(c, board, {"ZRANK", memberOf(entry)});
    if (r->type != REDIS_REPLY_INTEGER) return std::nullopt;
    return r->integer;
  });
}

std::vector<TSIndexEntry> TSRedisRankIndex::range(const std::string& board, int64_t start,
                                                  int64_t count) {
  if (count <= 0) return {};
  return withConnection([&](Connection& c) {
    Reply r =
        checked(c, board,
                {"ZRANGE", std::to_string(start), std::to_string(start + count - 1), "WITHSCORES"});
    std::vector<TSIndexEntry> result;
    if (r->type != REDIS_REPLY_ARRAY) return result;
    for (size_t i = 0; i + 1 < r->elements; i += 2)
      result.push_back(entryOf(text(r->element[i]), text(r->element[i + 1])));
    return result;
  });
}

int64_t TSRedisRankIndex::size(const std::string& board) {
  return withConnection([&](Connection& c) { return checked(c, board, {"ZCARD"})->integer; });
}

std::optional<TSIndexEntry> TSRedisRankIndex::heldEntry(const std::string& board,
                                                        const std::string& playerID) {
  Keys k = keysOf(board);
  return withConnection([&](Connection& c) -> std::optional<TSIndexEntry> {
    Reply r =
        c.command({"EVAL", kEntryScript, "3", k.order, k.members, k.ready, c.runID(), playerID});
    if (r->type == REDIS_REPLY_ERROR) {
      std::string what(r->str, r->len);
      if (what.find("NOTREADY") != std::string::npos) throw TSIndexNotReady();
      throw std::runtime_error("redis: " + what);
    }
    if (r->type != REDIS_REPLY_ARRAY || r->elements != 2) return std::nullopt;
    TSIndexEntry e = entryOf(text(r->element[0]), text(r->element[1]));
    if (e.playerID != playerID) return std::nullopt;
    return e;
  });
}

std::optional<std::string> TSRedisRankIndex::beginRebuild(const std::string& board) {
  unsigned char bytes[16];
  if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes");
  std::string claim;
  for (unsigned char b : bytes) claim += "0123456789abcdef"[b & 15];
  Keys k = keysOf(board);
  return withConnection([&](Connection& c) -> std::optional<std::string> {
    Reply r = c.command({"SET", k.claim, claim, "NX", "PX", std::to_string(kClaimMillis)});
    if (r->type != REDIS_REPLY_STATUS) return std::nullopt;
    return claim;
  });
}

bool TSRedisRankIndex::keepClaim(const std::string& board, const std::string& claim) {
  Keys k = keysOf(board);
  return withConnection([&](Connection& c) {
    return c.command({"EVAL", kKeepClaimScript, "1", k.claim, claim, std::to_string(kClaimMillis)})
               ->integer == 1;
  });
}

bool TSRedisRankIndex::finishRebuild(const std::string& board, const std::string& claim) {
  Keys k = keysOf(board);
  return withConnection([&](Connection& c) {
    return c.command({"EVAL", kFinishScript, "2", k.claim, k.ready, claim, c.runID()})->integer ==
           1;
  });
}

void TSRedisRankIndex::drop(const std::string& board) {
  Keys k = keysOf(board);
  withConnection([&](Connection& c) { return c.command({"DEL", k.order, k.members, k.ready}); });
}
