// The routes with a part of their own.
#include "online/service_protocol.h"

namespace {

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

std::string TSRouteVerification(const std::string& id) {
  return "/v1/verifications/" + id;
}
