// The online service's HTTP API as the client and the server both speak it: each route and each
// field of its JSON bodies is written here once.
#pragma once

#include <optional>
#include <string>
#include <utility>

// Routes. The paths with a part of their own are built by a function: the client passes the
// value, the server the pattern that matches it.
inline constexpr const char* kTSRoutePlayers = "/v1/players";
inline constexpr const char* kTSRouteMe = "/v1/me";
inline constexpr const char* kTSRouteFriends = "/v1/friends";
inline constexpr const char* kTSRouteAchievements = "/v1/achievements";
inline constexpr const char* kTSRouteChallenges = "/v1/challenges";
inline constexpr const char* kTSRouteHealth = "/health";
inline constexpr const char* kTSRouteMetrics = "/metrics";
/// The daily board of the server's current day: its day, seed and leaderboard.
inline constexpr const char* kTSRouteDaily = "/v1/daily";

/// "/v1/friends/CODE": one friend, to remove.
std::string TSRouteFriend(const std::string& code);
/// "/v1/leaderboards/ID/scores": where a score is submitted.
std::string TSRouteScores(const std::string& leaderboard);
/// "/v1/leaderboards/ID/VIEW": a page of a leaderboard (VIEW is top, around or friends).
std::string TSRouteLeaderboardView(const std::string& leaderboard, const std::string& view);
/// "/v1/leaderboards/ID/rank": the caller's best and rank.
std::string TSRouteRank(const std::string& leaderboard);
/// "/v1/daily/YYYYMMDD": the daily board of one day that has begun.
std::string TSRouteDailyDay(const std::string& dayDigits);
/// "/v1/leaderboards/ID/recordings/PLAYERID": the kept recording of a player's entry.
std::string TSRouteKeptRecording(const std::string& leaderboard, const std::string& playerID);

/// The entity tag the service gives a kept recording: its SHA-1 in lowercase hex, quoted.
inline std::string TSKeptRecordingETag(const std::string& sha1Hex) {
  return "\"" + sha1Hex + "\"";
}

/// The browser page's link that plays a kept recording: "PAGE/index.html?watch=BOARD/PLAYERID",
/// PAGE being the address the server's page is served at (no trailing slash needed).
std::string TSWatchLink(const std::string& pageAddress, const std::string& leaderboard,
                        const std::string& playerID);
/// The board and player of a link's "watch" value ("BOARD/PLAYERID"); nothing when it is not one.
std::optional<std::pair<std::string, std::string>> TSParseWatchValue(const std::string& value);
/// "/v1/verifications/ID": the answer of a submission still verified when it was answered 202.
std::string TSRouteVerification(const std::string& id);

// The leaderboard views.
inline constexpr const char* kTSViewTop = "top";
inline constexpr const char* kTSViewAround = "around";
inline constexpr const char* kTSViewFriends = "friends";

// The challenge boxes (query `box`).
inline constexpr const char* kTSBoxReceived = "received";
inline constexpr const char* kTSBoxSent = "sent";

// The states of a submission's verification (field `status`).
inline constexpr const char* kTSStatusPending = "pending";
inline constexpr const char* kTSStatusAccepted = "accepted";
inline constexpr const char* kTSStatusRefused = "refused";
inline constexpr const char* kTSStatusRetry = "retry";

// Fields of the JSON bodies and of the query.
inline constexpr const char* kTSFieldError = "error";
inline constexpr const char* kTSFieldName = "name";
inline constexpr const char* kTSFieldPlayerID = "playerID";
inline constexpr const char* kTSFieldToken = "token";
inline constexpr const char* kTSFieldAlias = "alias";
inline constexpr const char* kTSFieldFriendCode = "friendCode";
inline constexpr const char* kTSFieldCode = "code";
inline constexpr const char* kTSFieldFriends = "friends";
inline constexpr const char* kTSFieldRemoved = "removed";
inline constexpr const char* kTSFieldValue = "value";
inline constexpr const char* kTSFieldRecording = "recording";
inline constexpr const char* kTSFieldRepeated = "repeated";
inline constexpr const char* kTSFieldRank = "rank";
inline constexpr const char* kTSFieldBest = "best";
inline constexpr const char* kTSFieldVerified = "verified";
inline constexpr const char* kTSFieldStatus = "status";
inline constexpr const char* kTSFieldStatusCode = "statusCode";
inline constexpr const char* kTSFieldVerification = "verification";
inline constexpr const char* kTSFieldLocation = "location";
inline constexpr const char* kTSFieldLeaderboard = "leaderboard";
inline constexpr const char* kTSFieldScores = "scores";
inline constexpr const char* kTSFieldEntries = "entries";
inline constexpr const char* kTSFieldPlayer = "player";
inline constexpr const char* kTSFieldAchievements = "achievements";
inline constexpr const char* kTSFieldIdentifier = "identifier";
inline constexpr const char* kTSFieldPercent = "percent";
inline constexpr const char* kTSFieldTitle = "title";
inline constexpr const char* kTSFieldDescription = "description";
inline constexpr const char* kTSFieldReported = "reported";
inline constexpr const char* kTSFieldChallenges = "challenges";
inline constexpr const char* kTSFieldID = "id";
inline constexpr const char* kTSFieldFrom = "from";
inline constexpr const char* kTSFieldFromAlias = "fromAlias";
inline constexpr const char* kTSFieldTo = "to";
inline constexpr const char* kTSFieldToAlias = "toAlias";
inline constexpr const char* kTSFieldMessage = "message";
inline constexpr const char* kTSFieldCreatedAt = "createdAt";
inline constexpr const char* kTSFieldBox = "box";
inline constexpr const char* kTSFieldAfter = "after";
inline constexpr const char* kTSFieldLimit = "limit";
inline constexpr const char* kTSFieldOffset = "offset";
inline constexpr const char* kTSFieldRadius = "radius";
inline constexpr const char* kTSFieldDay = "day";
inline constexpr const char* kTSFieldSeed = "seed";  ///< decimal text: a page's numbers are doubles
inline constexpr const char* kTSFieldCounted = "counted";
inline constexpr const char* kTSFieldOpen = "open";    ///< a daily board that still takes scores
inline constexpr const char* kTSFieldWatch = "watch";  ///< an entry has a kept recording
