// Fuzz target: the saved board loader, and the rules that then read the board. Loading what
// the board saves must give the same text again.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "model/board.h"
#include "tests/fuzz/phone_game.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto game = std::make_shared<TSFuzzPhoneGame>();
  std::string_view text(reinterpret_cast<const char*>(data), size);

  auto board = TSGameBoard::boardWithGame(TSFuzzPhoneContext(), game);
  board->loadSavedBoard(text);
  for (const TSBombEntry& entry : board->bombsInMatches(board->currentMatches())) {
    board->orbsInRangeOfBomb(entry.orb->bombType(), entry.match, entry.orb->slotPosition());
  }
  for (const TSOrbRef& orb : board->orbs()) {
    if (orb->bombType() != TSBombTypeNone) {
      board->orbsInRangeOfBomb(orb->bombType(), {}, orb->slotPosition());
    }
  }
  board->maxCurrentRow();
  board->highestRowReachedByOrbs();
  std::string saved = board->save();

  auto reloaded = TSGameBoard::boardWithGame(TSFuzzPhoneContext(), game);
  reloaded->loadSavedBoard(saved);
  if (reloaded->save() != saved) std::abort();
  return 0;
}
