// The client file as JSON; entries of the wrong kind are skipped.
#include "platform/gameservice/service_client_state.h"

#include "platform/files/keep_aside.h"

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/settings/atomic_file.h"

using nlohmann::json;

namespace {

// A missing key and a value of another type both read as empty, and the type test keeps get from
// throwing.
std::string textOf(const json& o, const char* key) {
  auto it = o.find(key);
  return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

TSServiceClientState TSServiceClientState::load(const std::filesystem::path& file) {
  TSServiceClientState state;
  std::ifstream in(file, std::ios::binary);
  if (!in) return state;
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, bad text, an empty file included, comes back as a discarded value.
  json root = json::parse(text.str(), nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    // The caller goes on with an empty state and may save it to this same path, so the damaged
    // file is moved out of the way first.
    TSKeepFileAside(file);
    return state;
  }
  state.serviceURL = textOf(root, "service");
  state.playerID = textOf(root, "playerID");
  state.token = textOf(root, "token");
  state.alias = textOf(root, "alias");
  state.friendCode = textOf(root, "friendCode");
  auto last = root.find("lastChallengeShown");
  if (last != root.end() && last->is_number_integer()) state.lastChallengeShown = *last;
  auto games = root.find("gamesStarted");
  // The range is tested before narrowing: 4294967296 would turn into 0 as a uint32_t. A negative,
  // fractional or too large number leaves the count at 0.
  if (games != root.end() && games->is_number_unsigned() && *games <= 0xFFFFFFFFull)
    state.gamesStarted = games->get<uint32_t>();
  auto outbox = root.find("outbox");
  if (outbox != root.end() && outbox->is_array()) {
    for (const auto& entry : *outbox) {
      if (!entry.is_object()) continue;
      TSOutboxItem item{textOf(entry, "key"), textOf(entry, "path"), textOf(entry, "body"),
                        textOf(entry, "kind")};
      // A report needs its key and its path; an empty body or kind is let through.
      if (item.key.empty() || item.path.empty()) continue;
      state.outbox.push_back(std::move(item));
    }
  }
  auto best = root.find("acknowledgedBest");
  if (best != root.end() && best->is_object()) {
    // A value that is not an integer drops its own path only, and the other paths still load.
    for (const auto& [path, value] : best->items())
      if (value.is_number_integer()) state.acknowledgedBest[path] = value.get<int64_t>();
  }
  return state;
}

bool TSServiceClientState::save(const std::filesystem::path& file) const {
  json outboxJson = json::array();
  for (const auto& item : outbox)
    outboxJson.push_back(
        {{"key", item.key}, {"path", item.path}, {"body", item.body}, {"kind", item.kind}});
  // These names must match the ones load looks up, or a field silently comes back as its default.
  json root{{"service", serviceURL},
            {"playerID", playerID},
            {"token", token},
            {"alias", alias},
            {"friendCode", friendCode},
            {"lastChallengeShown", lastChallengeShown},
            {"outbox", outboxJson},
            {"acknowledgedBest", acknowledgedBest},
            {"gamesStarted", gamesStarted}};
  // The token is a secret: the file is the owner's alone from its first byte.
  mode_t old = ::umask(077);
  // The mask 077 strips group and other permissions, so a file created with mode 0666 comes out as
  // 0600. It applies to the whole process, hence the old one is put back right after the write.
  bool ok = TSWriteFileAtomically(file, root.dump(1));
  ::umask(old);
  return ok;
}
