// The service's answers to pages of other origins.
#include "server/cross_origin.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>

bool TSIsOrigin(const std::string& text) {
  if (text == "*") return true;
  const size_t scheme = text.rfind("http://", 0) == 0 ? 7 : text.rfind("https://", 0) == 0 ? 8 : 0;
  if (scheme == 0 || text.size() == scheme) return false;
  // A host and maybe a port: no path, query, user or spaces.
  return std::all_of(
      text.begin() + static_cast<std::ptrdiff_t>(scheme), text.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
      });
}

bool TSCrossOrigin::apply(const httplib::Request& req, httplib::Response& res) const {
  if (allowed_.empty() || !req.has_header("Origin")) return false;
  const std::string origin = req.get_header_value("Origin");
  const bool any = std::find(allowed_.begin(), allowed_.end(), "*") != allowed_.end();
  if (!any && std::find(allowed_.begin(), allowed_.end(), origin) == allowed_.end()) return false;
  // The token travels in a header, never a cookie, so no credentials are allowed for.
  res.set_header("Access-Control-Allow-Origin", any ? "*" : origin);
  if (!any) res.set_header("Vary", "Origin");
  res.set_header("Access-Control-Expose-Headers", "Retry-After");
  if (req.method != "OPTIONS" || !req.has_header("Access-Control-Request-Method")) return false;
  res.set_header("Access-Control-Allow-Methods", "GET, POST, DELETE");
  res.set_header("Access-Control-Allow-Headers",
                 "Authorization, Content-Type, Accept, Idempotency-Key");
  res.set_header("Access-Control-Max-Age", "600");
  res.status = 204;
  return true;
}
