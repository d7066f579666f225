// The days of the daily board: a UTC day as a number, its text forms and its leaderboard
// ("TS_DAILY_YYYYMMDD"). Shared by the clients and the server, so both name a day alike.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// Days since 1970-01-01, UTC.
using TSDayNumber = int64_t;

/// The prefix of every daily leaderboard's identifier.
inline constexpr const char* kTSDailyBoardPrefix = "TS_DAILY_";

/// "2026-12-31" or "20261231"; nothing for any other text or a date that does not exist.
std::optional<TSDayNumber> TSParseDay(std::string_view text);
/// "20261231".
std::string TSDayDigits(TSDayNumber day);
/// The UTC day a moment (seconds since the epoch) falls on.
TSDayNumber TSDayOfTime(int64_t unixSeconds);
/// "TS_DAILY_20261231".
std::string TSDailyBoardID(TSDayNumber day);
/// The day of a daily leaderboard's identifier; nothing for any other identifier.
std::optional<TSDayNumber> TSDailyBoardDay(std::string_view board);
