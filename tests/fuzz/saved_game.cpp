// Fuzz target: the saved-game line. The input is read as a whole line (nearly always refused by
// its digest) and as the five fields given their own digest, whose board then loads.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "model/board.h"
#include "play/saved_game.h"
#include "tests/fuzz/phone_game.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto game = std::make_shared<TSFuzzPhoneGame>();
  std::string_view fields(reinterpret_cast<const char*>(data), size);
  TSParseSavedGameLine(fields);

  std::string line = std::string(fields) + "." + TSSavedGameDigest(fields);
  std::optional<TSSavedGameRecord> record = TSParseSavedGameLine(line);
  // Five fields and their digest always pass; the board text is the last of them.
  bool fiveFields = std::count(fields.begin(), fields.end(), '.') == 4;
  if (fiveFields && !record) std::abort();
  if (!record) return 0;
  if (fiveFields && record->board != fields.substr(fields.rfind('.') + 1)) std::abort();

  // A record written again reads back to itself, as far as the 32-bit reading can hold it.
  std::optional<TSSavedGameRecord> rewritten = TSParseSavedGameLine(TSSavedGameLine(*record));
  if (!rewritten) std::abort();
  const uint32_t most = INT32_MAX;
  if (record->score <= most && record->turn <= most && record->orbsDestroyed <= most &&
      record->levelNumber <= most && !(*rewritten == *record)) {
    std::abort();
  }

  auto board = TSGameBoard::boardWithGame(TSFuzzPhoneContext(), game);
  board->loadSavedBoard(record->board);
  board->save();
  return 0;
}
