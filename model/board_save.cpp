// The board's part of the saved game: the orbs' tokens joined by ';'.
#include "model/board.h"

std::string TSGameBoard::save() const {
  std::string text;
  for (const TSOrbRef& orb : mutableOrbs_) {
    if (orb->isBeingRemoved()) continue;
    text += orb->description();
    text += ';';
  }
  if (!text.empty()) text.pop_back();
  return text;
}

void TSGameBoard::loadSavedBoard(std::string_view text) {
  if (text.empty()) return;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string_view::npos) end = text.size();
    // A token that makes no orb is skipped; the rest still load.
    if (TSOrbRef orb = TSOrbNode::orbFromString(sharedContext(), text.substr(start, end - start))) {
      orb->spawn();
      setOrb(orb, orb->slotPosition());
    }
    start = end + 1;
  }
}
