// Bombs: which bombs fire for a set of matches, and which orbs each one takes.
#include <algorithm>

#include "model/board.h"

namespace {

bool contains(const std::vector<TSBombEntry>& entries, const TSOrbRef& orb) {
  return std::any_of(entries.begin(), entries.end(),
                     [&](const TSBombEntry& e) { return e.orb == orb; });
}

}  // namespace

std::vector<TSBombEntry> TSGameBoard::bombsInMatches(const std::vector<TSMatch>& matches) {
  std::vector<TSBombEntry> direct;
  for (const TSMatch& match : matches) {
    for (const TSOrbRef& orb : match) {
      if (orb->bombType() != TSBombTypeNone) direct.push_back({orb, match});
    }
  }
  // One step deep: bombs in a chained bomb's area are destroyed, not fired.
  std::vector<TSBombEntry> chained;
  for (const TSBombEntry& entry : direct) {
    SlotPosition slot = entry.orb->slotPosition();
    for (const TSOrbRef& orb : orbsInRangeOfBomb(entry.orb->bombType(), entry.match, slot)) {
      if (orb->slotPosition() != slot && orb->bombType() != TSBombTypeNone) {
        chained.push_back({orb, {}});
      }
    }
  }
  std::vector<TSBombEntry> entries = direct;
  for (TSBombEntry& entry : chained) {
    if (!contains(direct, entry.orb)) entries.push_back(std::move(entry));
  }
  return entries;
}

std::vector<TSOrbRef> TSGameBoard::orbsInRangeOfBomb(int32_t bombType, const TSMatch& match,
                                                     SlotPosition slot) {
  std::vector<TSOrbRef> range;
  auto acrossRow = [&](uint32_t row) {
    for (uint32_t i = 0; static_cast<float>(i) < columnsNumber(device()); ++i) {
      if (TSOrbRef orb = getOrbAt({i, row})) range.push_back(orb);
    }
  };
  // The orb of every row j from 0 to top - 1 (the first in list order, as getOrbAt gives it),
  // bottom up; the column part stops below its top, so the highest orb of a tall column stays.
  // Only the column's orbs are visited: an edited board may hold a row near 2^32.
  auto upColumn = [&](uint32_t column) {
    uint32_t top = std::max(rowsNumber_, maxRowInColumnNum(column));
    std::vector<TSOrbRef> firstOfRow;
    for (const TSOrbRef& orb : mutableOrbs_) {
      SlotPosition p = orb->slotPosition();
      if (p.x != column || p.y >= top) continue;
      bool rowTaken = std::any_of(firstOfRow.begin(), firstOfRow.end(),
                                  [&](const TSOrbRef& o) { return o->slotPosition().y == p.y; });
      if (!rowTaken) firstOfRow.push_back(orb);
    }
    std::stable_sort(firstOfRow.begin(), firstOfRow.end(),
                     [](const TSOrbRef& a, const TSOrbRef& b) {
                       return a->slotPosition().y < b->slotPosition().y;
                     });
    range.insert(range.end(), firstOfRow.begin(), firstOfRow.end());
  };

  switch (bombType) {
    case TSBombTypePlus:
      acrossRow(slot.y);
      upColumn(slot.x);
      break;
    case TSBombTypeVertical:
      upColumn(slot.x);
      break;
    case TSBombTypeHorizontal:
      acrossRow(slot.y);
      break;
    case TSBombTypeRect:
      acrossRow(slot.y + 1);
      acrossRow(slot.y);
      acrossRow(slot.y - 1);
      break;
    case TSBombTypeRemoveColor:
      if (TSOrbRef bomb = getOrbAt(slot)) {
        for (const TSOrbRef& orb : mutableOrbs_) {
          if (orb->orbColor() == bomb->orbColor()) range.push_back(orb);
        }
      }
      break;
    default:
      break;
  }
  for (const TSOrbRef& orb : match) {
    if (orb->slotPosition() != slot) range.push_back(orb);
  }
  // Match orbs another bomb has already claimed are not taken again.
  for (const TSOrbRef& orb : match) {
    if (!orb->isBeingRemoved()) continue;
    range.erase(std::remove(range.begin(), range.end(), orb), range.end());
  }
  return range;
}
