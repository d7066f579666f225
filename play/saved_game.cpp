// Writing and checking the saved-game line.
#include "play/saved_game.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "engine/digest.h"

#ifndef TESSILO_SAVED_GAME_KEY1
// Both keys go into every digest, so a build with a different key refuses the lines saved by this
// one.
#define TESSILO_SAVED_GAME_KEY1 "Tq7#mVx2p"
#endif
#ifndef TESSILO_SAVED_GAME_KEY2
#define TESSILO_SAVED_GAME_KEY2 "h9L!ruW4"
#endif

std::string_view TSSavedGameKey1() {
  return TESSILO_SAVED_GAME_KEY1;
}
std::string_view TSSavedGameKey2() {
  return TESSILO_SAVED_GAME_KEY2;
}

// The text may also hold the device class as a sixth field; TSSavedGameLine() and the parser pass
// it that way.
std::string TSSavedGameDigest(std::string_view fiveFields) {
  std::string text;
  text.append(TSSavedGameKey1()).append(".").append(fiveFields).append(".");
  text.append(TSSavedGameKey2());
  return TSSha1Hex(text);
}

// The board text must not contain a full stop: the parser splits there, and the digest would no
// longer be in the field where it looks.
std::string TSSavedGameFields(const TSSavedGameRecord& r) {
  return std::to_string(r.score) + "." + std::to_string(r.turn) + "." +
         std::to_string(r.orbsDestroyed) + "." + std::to_string(r.levelNumber) + "." + r.board;
}

namespace {

// These words are part of stored lines. After a change, a line with the old word would be taken
// for the older form and fail its digest check.
constexpr std::string_view kPhoneField = "phone";
constexpr std::string_view kTabletField = "tablet";

std::optional<TSDeviceClass> deviceClassNamed(std::string_view field) {
  if (field == kPhoneField) return TSDeviceClassPhone;
  if (field == kTabletField) return TSDeviceClassTablet;
  return std::nullopt;
}

}  // namespace

std::string TSSavedGameLine(const TSSavedGameRecord& record) {
  std::string fields = TSSavedGameFields(record);
  if (record.deviceClass) {
    fields.append(".").append(*record.deviceClass == TSDeviceClassTablet ? kTabletField
                                                                         : kPhoneField);
  }
  // The digest covers the device class too, so changing only that field makes the line invalid.
  return fields + "." + TSSavedGameDigest(fields);
}

std::string TSSavedGameKeyForDevice(TSDeviceClass deviceClass) {
  return deviceClass == TSDeviceClassTablet ? "SavedGameTablet" : "SavedGamePhone";
}

namespace {

// Empty fields are kept, so positions stay fixed: "1..2" gives "1", "" and "2". The views point
// into the text, which must outlive them.
std::vector<std::string_view> splitAtFullStops(std::string_view text) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (true) {
    const size_t stop = text.find('.', start);
    if (stop == std::string_view::npos) {
      fields.push_back(text.substr(start));
      return fields;
    }
    fields.push_back(text.substr(start, stop - start));
    start = stop + 1;
  }
}

}  // namespace

std::optional<TSSavedGameRecord> TSParseSavedGameLine(std::string_view line) {
  const std::vector<std::string_view> fields = splitAtFullStops(line);
  if (fields.size() < 6) return std::nullopt;
  // Length of the line up to the end of a field. It works because the fields are views into the
  // line, and it lets the digest be taken over the text exactly as it was stored.
  const auto lengthTo = [&](size_t field) {
    return static_cast<size_t>(fields[field].data() + fields[field].size() - line.data());
  };
  TSSavedGameRecord record;
  // The device class is a sixth field under the digest; a line of the older form has the
  // digest there.
  std::optional<TSDeviceClass> deviceClass = deviceClassNamed(fields[5]);
  // The size is tested before the seventh field is read. If this digest fails, the line still gets
  // the older check, with the device word standing where the digest would be.
  if (deviceClass && fields.size() >= 7 &&
      TSSavedGameDigest(line.substr(0, lengthTo(5))) == fields[6]) {
    record.deviceClass = deviceClass;
  } else if (TSSavedGameDigest(line.substr(0, lengthTo(4))) != fields[5]) {
    return std::nullopt;
  }
  // TSIntValue() stops at 2147483647, so larger counts come back as that number.
  record.score = static_cast<uint32_t>(TSIntValue(fields[0]));
  record.turn = static_cast<uint32_t>(TSIntValue(fields[1]));
  record.orbsDestroyed = static_cast<uint32_t>(TSIntValue(fields[2]));
  record.levelNumber = static_cast<uint32_t>(TSIntValue(fields[3]));
  record.board = std::string(fields[4]);
  return record;
}

int32_t TSIntValue(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  // Digits are gathered as a positive amount, so a negative number may reach 2147483648, one more
  // than a positive one.
  const int64_t limit = negative ? -int64_t{std::numeric_limits<int32_t>::min()}
                                 : int64_t{std::numeric_limits<int32_t>::max()};
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    // Clamping at every digit keeps the 64-bit value from overflowing however long the text is;
    // "99999999999" ends as 2147483647.
    value = std::min(value * 10 + (text[i] - '0'), limit);
  }
  return static_cast<int32_t>(negative ? -value : value);
}

namespace {

// The slot a token names, read as the orb reader reads it; none when it has too few fields.
std::optional<std::pair<uint32_t, uint32_t>> tokenSlot(std::string_view token) {
  while (!token.empty() && (token.front() == '(' || token.front() == ')')) token.remove_prefix(1);
  while (!token.empty() && (token.back() == '(' || token.back() == ')')) token.remove_suffix(1);
  // Fields are separated by colons; the fourth is the column and the fifth the row.
  std::vector<std::string_view> fields;
  for (size_t start = 0;;) {
    const size_t colon = token.find(':', start);
    fields.push_back(token.substr(start, colon == std::string_view::npos ? colon : colon - start));
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  if (fields.size() < 5) return std::nullopt;
  // A negative number turns into a huge unsigned one, -1 into 4294967295, so it fails the upper
  // limits and needs no test of its own.
  return std::pair{static_cast<uint32_t>(TSIntValue(fields[3])),
                   static_cast<uint32_t>(TSIntValue(fields[4]))};
}

}  // namespace

std::string TSBoardTextOnTheBoard(std::string_view board, uint32_t columns, uint32_t rowLimit) {
  std::string kept;
  // With <= an empty piece after a final semicolon is visited too; an empty board makes one pass
  // and gives empty text.
  for (size_t start = 0; start <= board.size();) {
    size_t end = board.find(';', start);
    if (end == std::string_view::npos) end = board.size();
    const std::string_view token = board.substr(start, end - start);
    const auto slot = tokenSlot(token);
    // Tokens the orb reader refuses anyway are passed on for it to refuse.
    if (!slot || (slot->first < columns && slot->second < rowLimit)) {
      // The separator goes in only before a kept token, so a dropped one leaves no gap: "A;B;C"
      // without B becomes "A;C".
      if (!kept.empty()) kept += ";";
      kept.append(token);
    }
    start = end + 1;
  }
  return kept;
}
