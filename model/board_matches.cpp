// Match detection: flood fills from every visible slot, bottom row first, left to right.
#include <algorithm>
#include <cmath>
#include <limits>

#include "model/board.h"

namespace {

constexpr size_t kMinimumMatchSize = 3;

// Whether o may join a group of colour k; the rare colour never joins and blocks the fill.
bool joinsGroup(const TSOrbNode& o, int32_t k) {
  if (o.orbColor() == TSOrbColorRare || o.secondOrbColor() == TSOrbColorRare) return false;
  if (o.orbColor() != k && o.secondOrbColor() != k && o.type() != TSOrbTypeMulticolor) {
    return false;
  }
  return !o.markForMatch() && !o.isBeingRemoved();
}

// The board's orbs by slot, as getOrbAt finds them (the first in list order), built once for a
// whole detection pass instead of a scan of every orb for each slot visited.
class SlotLookup {
 public:
  SlotLookup(const std::vector<TSOrbRef>& orbs, uint32_t columns) : columns_(columns) {
    for (const TSOrbRef& orb : orbs) {
      SlotPosition s = orb->slotPosition();
      if (s.x < columns_ && s.y < kMaxIndexedRows) rows_ = std::max(rows_, s.y + 1);
    }
    slots_.resize(static_cast<size_t>(columns_) * rows_);
    for (const TSOrbRef& orb : orbs) {
      SlotPosition s = orb->slotPosition();
      if (!indexed(s)) {
        others_.push_back(orb);
      } else if (!slots_[indexOf(s)]) {
        slots_[indexOf(s)] = orb;
      }
    }
  }

  TSOrbRef at(SlotPosition s) const {
    if (indexed(s)) return slots_[indexOf(s)];
    for (const TSOrbRef& orb : others_) {
      if (orb->slotPosition() == s) return orb;
    }
    return nullptr;
  }

 private:
  static constexpr uint32_t kMaxIndexedRows = 1024;

  bool indexed(SlotPosition s) const { return s.x < columns_ && s.y < rows_; }
  size_t indexOf(SlotPosition s) const { return static_cast<size_t>(s.y) * columns_ + s.x; }

  uint32_t columns_;
  uint32_t rows_ = 0;
  std::vector<TSOrbRef> slots_;
  std::vector<TSOrbRef> others_;
};

float leftmostX(const TSMatch& match) {
  float key = std::numeric_limits<float>::max();
  for (const TSOrbRef& orb : match) key = std::min(key, orb->position().x);
  return key;
}

}  // namespace

std::vector<TSMatch> TSGameBoard::currentMatches() {
  std::vector<TSMatch> matches;
  const SlotLookup lookup(mutableOrbs_, static_cast<uint32_t>(std::ceil(columnsNumber(device()))));
  for (uint32_t y = 0; y < rowsNumber_; ++y) {
    for (uint32_t x = 0; static_cast<float>(x) < columnsNumber(device()); ++x) {
      TSOrbRef seed = lookup.at({x, y});
      if (!seed || seed->markForMatch() || seed->isBeingRemoved()) continue;

      const int32_t k = seed->orbColor();
      TSMatch group;
      std::vector<TSOrbRef> stack{seed};
      while (!stack.empty()) {
        TSOrbRef o = std::move(stack.back());
        stack.pop_back();
        if (!joinsGroup(*o, k)) continue;
        o->setMarkForMatch(true);
        group.push_back(o);
        SlotPosition p = o->slotPosition();
        // Pushed left, right, above, below: the orb below is examined next.
        for (SlotPosition n : {SlotPosition{p.x - 1, p.y}, SlotPosition{p.x + 1, p.y},
                               SlotPosition{p.x, p.y + 1}, SlotPosition{p.x, p.y - 1}}) {
          if (TSOrbRef neighbour = lookup.at(n)) stack.push_back(std::move(neighbour));
        }
      }
      std::stable_sort(group.begin(), group.end(),
                       [](const TSOrbRef& a, const TSOrbRef& b) { return a->compareWith(*b) < 0; });
      if (group.size() < kMinimumMatchSize) {
        for (const TSOrbRef& orb : group) orb->setMarkForMatch(false);
      } else {
        matches.push_back(std::move(group));
      }
    }
  }
  for (const TSMatch& match : matches) {
    for (const TSOrbRef& orb : match) orb->setMarkForMatch(false);
  }
  std::stable_sort(matches.begin(), matches.end(),
                   [](const TSMatch& a, const TSMatch& b) { return leftmostX(a) < leftmostX(b); });
  return matches;
}
