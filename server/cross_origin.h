// Answers for pages of other origins: a browser lets a page read the service's answers only
// when they name its origin, and asks first (a preflight) before sending the headers the game
// sends. The allowed origins are the server's setting; with none, no answer names any origin.
#pragma once

#include <string>
#include <vector>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

/// Whether `text` is an origin the setting may name: "*", or http(s)://host[:port] alone.
bool TSIsOrigin(const std::string& text);

/// The pages allowed to use the service from their own origins.
class TSCrossOrigin {
 public:
  explicit TSCrossOrigin(std::vector<std::string> allowed) : allowed_(std::move(allowed)) {}
  /// Adds the headers that let an allowed page read this answer. True when the request is an
  /// allowed page's preflight, which is then answered in full.
  bool apply(const httplib::Request& req, httplib::Response& res) const;

 private:
  std::vector<std::string> allowed_;
};
