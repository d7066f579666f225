// The saved-game line: score, turn, destroyed orbs, level, board text and the device class the
// board was played on, joined by full stops, followed by a SHA-1 digest that mixes in two fixed
// keys so an edited line is refused. Lines written before the device class was kept have only
// the first five fields before their digest and still load.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/device.h"

/// The first key mixed into the digest (9 printable characters), a setting of the build.
std::string_view TSSavedGameKey1();
/// The second key (8 printable characters).
std::string_view TSSavedGameKey2();

/// The fields of a saved line that passed its check.
struct TSSavedGameRecord {
  uint32_t score = 0;
  uint32_t turn = 0;
  uint32_t orbsDestroyed = 0;
  uint32_t levelNumber = 1;
  std::string board;
  /// The device class of the board; none for a line of the older form, which any class loads.
  std::optional<TSDeviceClass> deviceClass = std::nullopt;
  friend bool operator==(const TSSavedGameRecord&, const TSSavedGameRecord&) = default;
};

/// Lowercase hex SHA-1 of key1 + "." + fiveFields + "." + key2.
std::string TSSavedGameDigest(std::string_view fiveFields);

/// The first five fields of a line for the record, without the digest.
std::string TSSavedGameFields(const TSSavedGameRecord& record);

/// The whole line: the five fields, the device class when the record has one, a full stop and
/// the digest of all that.
std::string TSSavedGameLine(const TSSavedGameRecord& record);

/// Reads a line; none when it has fewer than six fields or its digest does not match.
std::optional<TSSavedGameRecord> TSParseSavedGameLine(std::string_view line);

/// The settings key under which a game of a device class waits while the other class plays.
std::string TSSavedGameKeyForDevice(TSDeviceClass deviceClass);

/// The board text without the tokens whose slot lies off the board: a column from `columns`
/// on, or a row from `rowLimit` on, beyond the walls where no orb could ever come to rest. The
/// game never writes such tokens; a line made elsewhere may hold them.
std::string TSBoardTextOnTheBoard(std::string_view board, uint32_t columns, uint32_t rowLimit);

/// A number as the platform's signed 32-bit text conversion reads it: leading white space, an
/// optional sign, the leading digits; 0 without digits; clamped to the 32-bit range.
int32_t TSIntValue(std::string_view text);
