// The routes with a part of their own.
#include "online/service_protocol.h"

namespace {

// Ends in a slash, so the builders append the leaderboard directly; kTSRouteFriends and
// kTSRouteDaily have none, and their builders add it. Parts are joined as given, without escaping,
// which lets a pattern pass through unchanged.
constexpr const char* kLeaderboards = "/v1/leaderboards/";

}  // namespace

std::string TSRouteFriend(const std::string& code) {
  return std::string(kTSRouteFriends) + "/" + code;
}

std::string TSRouteScores(const std::string& leaderboard) {
  return std::string(kLeaderboards) + leaderboard + "/scores";
}

std::string TSRouteLeaderboardView(const std::string& leaderboard, const std::string& view) {
  return std::string(kLeaderboards) + leaderboard + "/" + view;
}

std::string TSRouteRank(const std::string& leaderboard) {
  return std::string(kLeaderboards) + leaderboard + "/rank";
}

std::string TSRouteDailyDay(const std::string& dayDigits) {
  return std::string(kTSRouteDaily) + "/" + dayDigits;
}

std::string TSRouteKeptRecording(const std::string& leaderboard, const std::string& playerID) {
  return std::string(kLeaderboards) + leaderboard + "/recordings/" + playerID;
}

std::string TSWatchLink(const std::string& pageAddress, const std::string& leaderboard,
                        const std::string& playerID) {
  // Works on a copy to drop trailing slashes, so "PAGE//" and "PAGE" give the same link. The loop
  // tests for empty first because back() on an empty string is undefined.
  std::string page = pageAddress;
  while (!page.empty() && page.back() == '/') page.pop_back();
  return page + "/index.html?watch=" + leaderboard + "/" + playerID;
}

// Reverses the end of TSWatchLink: "TS_DAILY_20261231/ab12" gives the board "TS_DAILY_20261231"
// and the player "ab12". The split is at the first slash; a second one would land in the player
// part and be refused there.
std::optional<std::pair<std::string, std::string>> TSParseWatchValue(const std::string& value) {
  const size_t slash = value.find('/');
  if (slash == std::string::npos) return std::nullopt;
  std::string board = value.substr(0, slash), player = value.substr(slash + 1);
  // Accepts 1 to 64 characters: digits with capitals and underscores for a board, digits with
  // letters of either case for a player. The ASCII ranges are spelled out, so the locale has no
  // influence.
  auto plain = [](const std::string& s, bool upper) {
    if (s.empty() || s.size() > 64) return false;
    for (char c : s) {
      const bool digit = c >= '0' && c <= '9';
      const bool letter = upper ? (c >= 'A' && c <= 'Z') || c == '_'
                                : (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
      if (!digit && !letter) return false;
    }
    return true;
  };
  if (!plain(board, true) || !plain(player, false)) return std::nullopt;
  return std::pair{board, player};
}

std::string TSRouteVerification(const std::string& id) {
  return "/v1/verifications/" + id;
}
