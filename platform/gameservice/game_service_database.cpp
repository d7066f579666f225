// Reading and writing the local game service's JSON file. Every field is checked for its kind,
// so a hand-edited file loses only the entries that make no sense.
#include "platform/gameservice/game_service_database.h"

#include "platform/files/keep_aside.h"

#include <chrono>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/settings/atomic_file.h"

using nlohmann::json;

namespace {

// A missing key and a value of another kind both give an empty string, so callers cannot tell
// either from a stored empty text.
std::string textOf(const json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::vector<std::string> textsOf(const json& object, const char* key) {
  std::vector<std::string> texts;
  auto it = object.find(key);
  if (it == object.end() || !it->is_array()) return texts;
  for (const auto& entry : *it) {
    // A wrong entry drops out alone: ["a", 3, "b"] gives a and b.
    if (entry.is_string()) texts.push_back(entry.get<std::string>());
  }
  return texts;
}

void readPlayers(const json& root, TSGameServiceDatabase& db) {
  auto it = root.find("players");
  if (it == root.end() || !it->is_object()) return;
  for (const auto& [id, record] : it->items()) {
    // An empty identifier is skipped because an empty localPlayerID stands for nobody being signed
    // in. A record without an alias is still kept, with an empty one.
    if (!record.is_object() || id.empty()) continue;
    db.players[id] = {textOf(record, "alias"), textsOf(record, "friends")};
  }
}

void readLeaderboards(const json& root, TSGameServiceDatabase& db) {
  auto it = root.find("leaderboards");
  if (it == root.end() || !it->is_object()) return;
  for (const auto& [board, scores] : it->items()) {
    if (!scores.is_object()) continue;
    // The board is created before its scores are checked, so one with no usable score stays as an
    // empty board and is written back by toJsonText.
    auto& entries = db.leaderboards[board];
    for (const auto& [player, value] : scores.items()) {
      // Only whole numbers count: 1200 is kept, while 1200.5, 1200.0 (parsed as a float) and
      // "1200" are skipped.
      if (value.is_number_integer()) entries[player] = value.get<int64_t>();
    }
  }
}

void readAchievements(const json& root, TSGameServiceDatabase& db) {
  auto it = root.find("achievements");
  if (it == root.end() || !it->is_object()) return;
  for (const auto& [player, progress] : it->items()) {
    if (!progress.is_object()) continue;
    auto& entries = db.achievements[player];
    for (const auto& [id, percent] : progress.items()) {
      // Unlike scores, both kinds of number are taken: 50 is stored as 50.0.
      if (percent.is_number()) entries[id] = percent.get<double>();
    }
  }
}

// Drops only entries that are not objects. A challenge with missing fields is kept with empty
// texts, and its value stays as TSChallenge initialises it. Appending keeps the order of the
// array, which is the order of sending.
void readChallenges(const json& root, TSGameServiceDatabase& db) {
  auto it = root.find("challenges");
  if (it == root.end() || !it->is_array()) return;
  for (const auto& entry : *it) {
    if (!entry.is_object()) continue;
    TSSentChallenge sent;
    sent.fromPlayerID = textOf(entry, "from");
    sent.challenge.leaderboardID = textOf(entry, "leaderboard");
    sent.challenge.playerIDs = textsOf(entry, "to");
    sent.challenge.message = textOf(entry, "message");
    auto value = entry.find("value");
    if (value != entry.end() && value->is_number_integer()) {
      sent.challenge.value = value->get<int64_t>();
    }
    db.challenges.push_back(std::move(sent));
  }
}

}  // namespace

// Leaves `db` untouched when it returns false; on success it replaces the whole content, so
// nothing from an earlier load is mixed in.
bool TSGameServiceDatabase::fromJsonText(const std::string& text, TSGameServiceDatabase& db) {
  // The last argument turns exceptions off: broken text comes back as a discarded value, tested
  // next.
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) return false;
  db = {};
  db.localPlayerID = textOf(root, "localPlayer");
  auto declined = root.find("signInDeclined");
  // The end test must come first, since an end iterator may not be dereferenced. Anything but a
  // JSON true, even the string "true", reads as false.
  db.signInDeclined = declined != root.end() && declined->is_boolean() && declined->get<bool>();
  db.dailySecret = textOf(root, "dailySecret");
  readPlayers(root, db);
  readLeaderboards(root, db);
  readAchievements(root, db);
  readChallenges(root, db);
  // A local player without a record signs in afresh.
  if (!db.players.count(db.localPlayerID)) db.localPlayerID.clear();
  return true;
}

// Writes the same keys that fromJsonText reads; a key renamed here must be renamed there, or its
// data is silently dropped at the next load.
std::string TSGameServiceDatabase::toJsonText() const {
  json root = json::object();
  root["localPlayer"] = localPlayerID;
  // This flag and the secret are written only when set; the reader takes a missing key as false or
  // empty, so nothing is lost.
  if (signInDeclined) root["signInDeclined"] = true;
  if (!dailySecret.empty()) root["dailySecret"] = dailySecret;
  json players_ = json::object();
  for (const auto& [id, record] : players) {
    players_[id] = {{"alias", record.alias}, {"friends", record.friends}};
  }
  root["players"] = players_;
  // The nested maps become nested JSON objects directly, the shape readLeaderboards and
  // readAchievements expect.
  root["leaderboards"] = leaderboards;
  root["achievements"] = achievements;
  json sent = json::array();
  for (const auto& entry : challenges) {
    sent.push_back({{"from", entry.fromPlayerID},
                    {"leaderboard", entry.challenge.leaderboardID},
                    {"value", entry.challenge.value},
                    {"to", entry.challenge.playerIDs},
                    {"message", entry.challenge.message}});
  }
  root["challenges"] = sent;
  // A display name typed by the player may hold broken UTF-8: replace it rather than throw.
  return root.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

TSGameServiceDatabase TSGameServiceDatabase::load(const std::filesystem::path& file) {
  TSGameServiceDatabase db;
  std::ifstream in(file, std::ios::binary);
  if (!in) return db;
  std::stringstream contents;
  contents << in.rdbuf();
  // Closed before the file may be renamed below, as some systems refuse to rename an open file.
  in.close();
  // An empty file lands here too, because empty text is not valid JSON.
  if (!fromJsonText(contents.str(), db)) {
    TSKeepFileAside(file);
    return {};
  }
  return db;
}

bool TSGameServiceDatabase::save(const std::filesystem::path& file) const {
  return TSWriteFileAtomically(file, toJsonText());
}
