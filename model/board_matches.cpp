// Match detection: flood fills from every visible slot, bottom row first, left to right.
#include <algorithm>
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

float leftmostX(const TSMatch& match) {
  float key = std::numeric_limits<float>::max();
  for (const TSOrbRef& orb : match) key = std::min(key, orb->position().x);
  return key;
}

}  // namespace

std::vector<TSMatch> TSGameBoard::currentMatches() {
  std::vector<TSMatch> matches;
  for (uint32_t y = 0; y < rowsNumber_; ++y) {
    for (uint32_t x = 0; static_cast<float>(x) < columnsNumber(); ++x) {
      TSOrbRef seed = getOrbAt({x, y});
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
          if (TSOrbRef neighbour = getOrbAt(n)) stack.push_back(std::move(neighbour));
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
