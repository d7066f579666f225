// Civil dates of the daily board, by the standard library's calendar.
#include "online/daily_day.h"

#include <chrono>
#include <cstdio>

namespace {

// The ok() check has to come before the conversion: sys_days would turn 2026-02-30 into 2 March
// instead of refusing it.
std::optional<TSDayNumber> dayOf(int year, unsigned month, unsigned day) {
  const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month),
                                         std::chrono::day(day)};
  if (!date.ok()) return std::nullopt;
  return std::chrono::sys_days(date).time_since_epoch().count();
}

bool allDigits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Expects digits only, checked beforehand with allDigits; the pieces passed here have at most
// four, so the int cannot overflow.
int number(std::string_view s) {
  int n = 0;
  for (char c : s) n = n * 10 + (c - '0');
  return n;
}

}  // namespace

// Brings both forms down to eight digits before a single check, so "2026-12-31" is read as 2026,
// 12 and 31. Any other shape leaves `digits` empty and fails the size test.
std::optional<TSDayNumber> TSParseDay(std::string_view text) {
  std::string digits;
  if (text.size() == 10 && text[4] == '-' && text[7] == '-')
    digits = std::string(text.substr(0, 4)) + std::string(text.substr(5, 2)) +
             std::string(text.substr(8, 2));
  else if (text.size() == 8)
    digits = std::string(text);
  if (digits.size() != 8 || !allDigits(digits)) return std::nullopt;
  const std::string_view d = digits;
  return dayOf(number(d.substr(0, 4)), static_cast<unsigned>(number(d.substr(4, 2))),
               static_cast<unsigned>(number(d.substr(6, 2))));
}

std::string TSDayDigits(TSDayNumber day) {
  const std::chrono::year_month_day date{std::chrono::sys_days(std::chrono::days(day))};
  char text[16];
  // The zero padding keeps years 0 to 9999 at four digits, so the result has the eight characters
  // TSParseDay needs.
  std::snprintf(text, sizeof text, "%04d%02u%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

// Plain division would round -1 up to day 0. Here -1 and -86400 both give day -1, and -86401 gives
// -2.
TSDayNumber TSDayOfTime(int64_t unixSeconds) {
  // Floor division: a moment before the epoch belongs to the day before.
  return unixSeconds >= 0 ? unixSeconds / 86400 : -((-unixSeconds + 86399) / 86400);
}

std::string TSDailyBoardID(TSDayNumber day) {
  return kTSDailyBoardPrefix + TSDayDigits(day);
}

std::optional<TSDayNumber> TSDailyBoardDay(std::string_view board) {
  const std::string_view prefix = kTSDailyBoardPrefix;
  // Exactly eight characters may follow the prefix, so the dashed form is refused here although
  // TSParseDay takes it.
  if (board.size() != prefix.size() + 8 || board.substr(0, prefix.size()) != prefix)
    return std::nullopt;
  return TSParseDay(board.substr(prefix.size()));
}
