// Reading the server's command line.
#include "server/server_options.h"

#include <arpa/inet.h>

#include <cstdlib>

#include "online/daily_day.h"
#include "server/cross_origin.h"
#include "server/redis_rank_index.h"

namespace {

// Accepts whatever strtod reads as a non-negative value, including fractions and exponents: "1e3"
// gives 1000. On failure the output is left unchanged.
bool number(const std::string& text, double* out) {
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  // The whole text must be consumed, so "10s" is refused. Empty text needs its own test, because
  // parsing then stops at the terminator just as it does after a complete number.
  if (text.empty() || *end != '\0' || v < 0) return false;
  *out = v;
  return true;
}

// A literal IPv4 or IPv6 address, as the socket layer prints it.
bool isAddress(const std::string& text) {
  // Sized for IPv6, the larger of the two forms; the bytes are discarded, as only the success of
  // the conversion matters.
  unsigned char bytes[sizeof(in6_addr)];
  return inet_pton(AF_INET, text.c_str(), bytes) == 1 ||
         inet_pton(AF_INET6, text.c_str(), bytes) == 1;
}

}  // namespace

const char* TSServerUsage() {
  return "usage: tessilo-server [--data-dir DIR] [--postgres CONNINFO] [--host ADDRESS]\n"
         "                      [--port N] [--port-file FILE] [--threads N]\n"
         "                      [--max-connections N] [--max-idle N] [--idle-timeout S]\n"
         "                      [--request-timeout S] [--trusted-proxy ADDRESS]...\n"
         "                      [--verify-workers N] [--verify-queue N] [--verify-wait S]\n"
         "                      [--verify-budget S] [--player-rate R]\n"
         "                      [--address-rate R] [--allow-origin ORIGIN]...\n"
         "                      [--daily-secret-file FILE] [--day YYYY-MM-DD] [--kept-top N]\n"
         "                      [--accept-unverified] [--quiet] [--redis URL]\n";
}

// Reads the arguments from left to right and stops at the first error, with the options read so
// far still in the result. A repeated option overwrites its earlier value, except for proxies and
// origins, which accumulate.
TSServerOptionsResult TSParseServerOptions(const std::vector<std::string>& args) {
  TSServerOptionsResult result;
  TSServerOptions& o = result.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // The two flags are handled before a value is looked for, so they can stand last on the
    // command line.
    if (a == "--accept-unverified") {
      o.acceptUnverified = true;
      continue;
    }
    if (a == "--quiet") {
      o.quiet = true;
      continue;
    }
    if (i + 1 >= args.size()) {
      result.error = a + " needs a value";
      return result;
    }
    const std::string& v = args[++i];
    double n = 0;
    // Parsed once for every option; text options ignore the outcome, while numeric ones require it
    // in their condition.
    bool isNumber = number(v, &n);
    if (a == "--data-dir") {
      o.dataDir = v;
    } else if (a == "--postgres") {
      o.postgres = v;
    } else if (a == "--host") {
      o.host = v;
    } else if (a == "--port-file") {
      o.portFile = v;
    } else if (a == "--port" && isNumber && n <= 65535) {
      o.port = static_cast<int>(n);
    } else if (a == "--threads" && isNumber && n >= 1) {
      o.threads = static_cast<size_t>(n);
    } else if (a == "--max-connections" && isNumber && n >= 1) {
      o.maxConnections = static_cast<size_t>(n);
    } else if (a == "--max-idle" && isNumber) {
      o.maxIdle = static_cast<size_t>(n);
    } else if (a == "--idle-timeout" && isNumber && n > 0) {
      o.idleSeconds = n;
    } else if (a == "--request-timeout" && isNumber && n > 0) {
      o.requestSeconds = n;
    } else if (a == "--trusted-proxy" && isAddress(v)) {
      o.trustedProxies.push_back(v);
    } else if (a == "--verify-workers" && isNumber) {
      o.verifyWorkers = static_cast<size_t>(n);
    } else if (a == "--verify-queue" && isNumber && n >= 1) {
      o.verifyQueue = static_cast<size_t>(n);
    } else if (a == "--verify-wait" && isNumber && n <= 60) {
      o.verifyWait = n;
    } else if (a == "--verify-budget" && isNumber) {
      o.verifyBudget = n;
    } else if (a == "--player-rate" && isNumber) {
      o.playerRate = n;
    } else if (a == "--address-rate" && isNumber) {
      o.addressRate = n;
    } else if (a == "--daily-secret-file") {
      o.dailySecretFile = v;
    } else if (a == "--kept-top" && isNumber && n >= 1 && n <= 10000) {
      o.keptTop = static_cast<int64_t>(n);
    } else if (a == "--day" && TSParseDay(v)) {
      o.day = TSParseDay(v);
    } else if (a == "--redis" && TSParseRedisURL(v)) {
      o.redis = v;
    } else if (a == "--allow-origin" && TSIsOrigin(v)) {
      o.allowedOrigins.push_back(v);
    } else {
      // Reached both by unknown names and by known ones whose value failed its test, so the
      // message repeats the two together.
      result.error = std::string("bad option ").append(a).append(" ").append(v);
      return result;
    }
  }
  return result;
}
