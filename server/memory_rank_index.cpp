// GNU libstdc++'s policy-based red-black tree keeps each node's subtree size, so a key's place
// and the key at a place are both found in logarithmic time.
#include "server/memory_rank_index.h"

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>
#include <limits>
#include <mutex>
#include <unordered_map>

namespace {

// The value is negated so that the tree's ascending order is the board's order.
struct Key {
  int64_t negatedValue = 0;
  int64_t updatedAt = 0;
  std::string playerID;
  // Compares the members in the order they are declared, so that order is the ranking rule: 900 at
  // time 5 comes before 900 at time 7, and both before 800. The player ID keeps apart two players
  // with the same score and time.
  auto operator<=>(const Key&) const = default;
};

Key keyOf(const TSIndexEntry& e) {
  return {-e.value, e.updatedAt, e.playerID};
}

using Tree = __gnu_pbds::tree<Key, __gnu_pbds::null_type, std::less<Key>, __gnu_pbds::rb_tree_tag,
                              __gnu_pbds::tree_order_statistics_node_update>;

}  // namespace

// The same entries held two ways: the tree ranks them, and the map gives the exact key a player
// has there, which is needed to erase it. Both must change together.
struct TSMemoryRankIndex::Board {
  Tree order;
  std::unordered_map<std::string, Key> byPlayer;
  bool ready = false;
};

TSMemoryRankIndex::TSMemoryRankIndex() = default;
TSMemoryRankIndex::~TSMemoryRankIndex() = default;

// Takes no lock itself: the caller holds mutex_ for as long as it uses the reference, since drop()
// destroys the board.
const TSMemoryRankIndex::Board& TSMemoryRankIndex::loaded(const std::string& board) const {
  auto it = boards_.find(board);
  if (it == boards_.end() || !it->second->ready) throw TSIndexNotReady();
  return *it->second;
}

void TSMemoryRankIndex::put(const std::string& board, const std::vector<TSIndexEntry>& entries) {
  std::unique_lock lock(mutex_);
  auto& slot = boards_[board];
  if (!slot) slot = std::make_unique<Board>();
  for (const auto& e : entries) {
    auto [it, fresh] = slot->byPlayer.try_emplace(e.playerID, keyOf(e));
    if (!fresh) {
      // Only a higher score replaces a held one: with 900 held, another 900 is skipped and the
      // first keeps its time.
      if (-it->second.negatedValue >= e.value) continue;
      // The old key must leave the tree before it is overwritten, or it would stay ranked beside
      // the new one.
      slot->order.erase(it->second);
      it->second = keyOf(e);
    }
    slot->order.insert(it->second);
  }
}

int64_t TSMemoryRankIndex::above(const std::string& board, int64_t value) {
  std::shared_lock lock(mutex_);
  // No key of the same value sorts before this one, so only strictly higher scores count: over
  // 900, 900 and 800, asking for 800 gives 2 and for 900 gives 0.
  return static_cast<int64_t>(
      loaded(board).order.order_of_key({-value, std::numeric_limits<int64_t>::min(), ""}));
}

std::optional<int64_t> TSMemoryRankIndex::place(const std::string& board,
                                                const TSIndexEntry& entry) {
  std::shared_lock lock(mutex_);
  const Tree& order = loaded(board).order;
  Key key = keyOf(entry);
  // Places count from 0 and need this exact entry; a player held with another score or time gives
  // nothing.
  if (order.find(key) == order.end()) return std::nullopt;
  return static_cast<int64_t>(order.order_of_key(key));
}

std::vector<TSIndexEntry> TSMemoryRankIndex::range(const std::string& board, int64_t start,
                                                   int64_t count) {
  std::shared_lock lock(mutex_);
  const Tree& order = loaded(board).order;
  std::vector<TSIndexEntry> result;
  for (auto it = order.find_by_order(static_cast<size_t>(start));
       it != order.end() && static_cast<int64_t>(result.size()) < count; ++it)
    result.push_back({it->playerID, -it->negatedValue, it->updatedAt});
  return result;
}

int64_t TSMemoryRankIndex::size(const std::string& board) {
  std::shared_lock lock(mutex_);
  return static_cast<int64_t>(loaded(board).order.size());
}

std::optional<TSIndexEntry> TSMemoryRankIndex::heldEntry(const std::string& board,
                                                         const std::string& playerID) {
  std::shared_lock lock(mutex_);
  const auto& byPlayer = loaded(board).byPlayer;
  auto it = byPlayer.find(playerID);
  if (it == byPlayer.end()) return std::nullopt;
  return TSIndexEntry{playerID, -it->second.negatedValue, it->second.updatedAt};
}

// The index lives in one process, so the token is a constant that keepClaim() and finishRebuild()
// ignore.
std::optional<std::string> TSMemoryRankIndex::beginRebuild(const std::string&) {
  return "this process";
}

bool TSMemoryRankIndex::keepClaim(const std::string&, const std::string&) {
  return true;
}

bool TSMemoryRankIndex::finishRebuild(const std::string& board, const std::string&) {
  std::unique_lock lock(mutex_);
  auto& slot = boards_[board];
  // A board that received no entries is still made, so it reads as empty instead of throwing
  // TSIndexNotReady.
  if (!slot) slot = std::make_unique<Board>();
  slot->ready = true;
  return true;
}

void TSMemoryRankIndex::drop(const std::string& board) {
  std::unique_lock lock(mutex_);
  boards_.erase(board);
}
