// Hand edits of stored data, tried at every position: the saved line refuses each one, and the
// high score falls back to 0 with its entries rewritten.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/settings_store.h"
#include "play/saved_game.h"
#include "services/scores_manager.h"

namespace {

// A line as the game writes it, with special orbs, a counter and a bomb on the board.
const TSSavedGameRecord kRecord{
    1200, 14, 55, 3, "(D:R:B:1:0);(N:R:?:0:0);(@:B:?:1:1);(C:B:?:1:2);(4:O:?:5:11);(+:R:?:2:0)"};

std::vector<char> everyPrintableCharacter() {
  std::vector<char> characters;
  for (char c = ' '; c <= '~'; ++c) characters.push_back(c);
  return characters;
}

struct LineEdit {
  std::string line;
  std::string description;
};

// Every substitution by a printable character, every deletion and every insertion.
std::vector<LineEdit> everySingleCharacterEdit(const std::string& line) {
  std::vector<LineEdit> edits;
  const std::vector<char> characters = everyPrintableCharacter();
  for (size_t i = 0; i <= line.size(); ++i) {
    const std::string at = " at " + std::to_string(i);
    for (char c : characters) {
      edits.push_back(
          {line.substr(0, i) + c + line.substr(i), "insert '" + std::string(1, c) + "'" + at});
      if (i < line.size() && line[i] != c) {
        std::string replaced = line;
        replaced[i] = c;
        edits.push_back({replaced, "replace by '" + std::string(1, c) + "'" + at});
      }
    }
    if (i < line.size()) edits.push_back({line.substr(0, i) + line.substr(i + 1), "delete" + at});
  }
  return edits;
}

}  // namespace

TEST(SavedLineEdits, EverySingleCharacterEditIsRefused) {
  // As the game writes it now, with the device class, and in the older form without.
  TSSavedGameRecord tablet = kRecord;
  tablet.deviceClass = TSDeviceClassTablet;
  for (const TSSavedGameRecord& record : {tablet, kRecord}) {
    const std::string line = TSSavedGameLine(record);
    SCOPED_TRACE(line);
    ASSERT_EQ(TSParseSavedGameLine(line), record);

    size_t tried = 0;
    for (const LineEdit& edit : everySingleCharacterEdit(line)) {
      ++tried;
      // A full stop at the very end only adds an empty last field: the checked ones stand.
      if (edit.line == line + ".") {
        EXPECT_EQ(TSParseSavedGameLine(edit.line), record);
        continue;
      }
      EXPECT_EQ(TSParseSavedGameLine(edit.line), std::nullopt) << edit.description;
    }
    EXPECT_GT(tried, line.size() * 95 * 2);
  }
}

namespace {

const char* const kWordsKey = "55b7bd4";
const char* const kDigestKey = "cd034b7cc";
constexpr uint32_t kStoredScore = 12345;

// One way of editing the stored entries.
struct ScoreEdit {
  std::string description;
  std::function<void(TSSettingsStore&)> apply;
};

void setWord(TSSettingsStore& store, const char* word, TSValue value) {
  TSValue::DictionaryType words = store.objectForKey(kWordsKey)->dictionaryValue();
  if (value.isNone()) {
    words.erase(word);
  } else {
    words[word] = std::move(value);
  }
  store.setObject(kWordsKey, std::move(words));
}

std::vector<ScoreEdit> everyScoreEdit(const TSSettingsStore& written) {
  std::vector<ScoreEdit> edits;
  for (const char* word : {"v0", "v1"}) {
    const uint32_t stored =
        static_cast<uint32_t>(written.objectForKey(kWordsKey)->operator[](word).integerValue());
    for (int bit = 0; bit < 32; ++bit) {
      edits.push_back({std::string(word) + " bit " + std::to_string(bit), [=](TSSettingsStore& s) {
                         setWord(s, word, stored ^ (uint32_t{1} << bit));
                       }});
    }
    for (TSValue odd :
         {TSValue(0), TSValue(UINT32_MAX), TSValue(-1), TSValue(int64_t{1} << 40),
          TSValue(double(stored) + 0.5), TSValue(std::to_string(stored)), TSValue()}) {
      edits.push_back(
          {std::string(word) + " replaced", [=](TSSettingsStore& s) { setWord(s, word, odd); }});
    }
  }
  const std::string digest = *written.stringForKey(kDigestKey);
  for (size_t i = 0; i < digest.size(); ++i) {
    for (char c : std::string("0123456789abcdefABCDEF")) {
      if (c == digest[i]) continue;
      std::string edited = digest;
      edited[i] = c;
      edits.push_back(
          {"digest " + edited, [=](TSSettingsStore& s) { s.setObject(kDigestKey, edited); }});
    }
  }
  for (TSValue odd : {TSValue(digest.substr(1)), TSValue(digest + "0"), TSValue(""), TSValue(12345),
                      TSValue(TSValue::ListType{digest}), TSValue()}) {
    edits.push_back({"digest replaced", [=](TSSettingsStore& s) { s.setObject(kDigestKey, odd); }});
  }
  edits.push_back(
      {"entry not a dictionary", [](TSSettingsStore& s) { s.setObject(kWordsKey, "v0"); }});
  edits.push_back(
      {"score entry removed", [](TSSettingsStore& s) { s.removeObjectForKey(kWordsKey); }});
  return edits;
}

class HighScoreEdits : public testing::Test {
 protected:
  /// A manager as a new start makes it, on the test's store.
  std::shared_ptr<TSScoresManager> started() const {
    return std::make_shared<TSScoresManager>(store_);
  }
  std::shared_ptr<TSMemorySettingsStore> store_ = std::make_shared<TSMemorySettingsStore>();
};

}  // namespace

TEST_F(HighScoreEdits, EveryEditOfTheStoredEntriesIsRepairedToZero) {
  started()->writeScoreToDefaults(kStoredScore);
  const auto written = store_->values();
  TSMemorySettingsStore pristine;
  for (const auto& [key, value] : written) pristine.setObject(key, value);

  for (const ScoreEdit& edit : everyScoreEdit(pristine)) {
    for (const auto& [key, value] : written) store_->setObject(key, value);
    edit.apply(*store_);
    auto manager = started();
    EXPECT_EQ(manager->readScoreFromDefaults(), 0u) << edit.description;
    // The repair is written: the entries now hold a consistent 0.
    EXPECT_EQ(store_->stringForKey(kDigestKey), "cfcd208495d565ef66e7dff9f98764da")  // MD5 of "0"
        << edit.description;
    EXPECT_EQ(started()->readScoreFromDefaults(), 0u) << edit.description;
  }
  // The unedited entries still read back.
  for (const auto& [key, value] : written) store_->setObject(key, value);
  EXPECT_EQ(started()->readScoreFromDefaults(), kStoredScore);
}
