// The stored high score: XTEA-enciphered words beside the MD5 digest of the decimal text, so an
// edit of either shows and the score falls back to 0.
#include <string>

#include "engine/digest.h"
#include "engine/settings_store.h"
#include "engine/xtea.h"
#include "services/build_settings.h"
#include "services/scores_manager.h"

namespace {

const char* const kCipheredScoreKey = "55b7bd4";
const char* const kScoreDigestKey = "cd034b7cc";
const char* const kFirstWordKey = "v0";
const char* const kSecondWordKey = "v1";

// A stored word; a missing entry, or one that is not a 32-bit unsigned number, reads as 0.
uint32_t wordValue(const TSValue& value) {
  if (!value.isInteger()) return 0;
  int64_t word = value.integerValue();
  return word < 0 || word > int64_t{UINT32_MAX} ? 0 : static_cast<uint32_t>(word);
}

std::string scoreDigest(uint32_t score) {
  return TSMd5Hex(std::to_string(score));
}

}  // namespace

void TSScoresManager::writeScoreToDefaults(uint32_t score) {
  TSXteaBlock block = TSXteaEncipher({0, score}, kHighScoreCipherKey);
  TSValue::DictionaryType words{{kFirstWordKey, block[0]}, {kSecondWordKey, block[1]}};
  TSSettingsStore& store = this->store();
  store.setObject(kCipheredScoreKey, std::move(words));
  store.setObject(kScoreDigestKey, scoreDigest(score));
  store.synchronize();
}

uint32_t TSScoresManager::readScoreFromDefaults() {
  TSSettingsStore& store = this->store();
  std::optional<TSValue> stored = store.objectForKey(kCipheredScoreKey);
  if (!stored || !stored->isDictionary()) {
    writeScoreToDefaults(0);
    return 0;
  }
  TSXteaBlock block{wordValue((*stored)[kFirstWordKey]), wordValue((*stored)[kSecondWordKey])};
  uint32_t candidate = TSXteaDecipher(block, kHighScoreCipherKey)[1];
  std::optional<std::string> digest = store.stringForKey(kScoreDigestKey);
  if (!digest || *digest != scoreDigest(candidate)) {
    writeScoreToDefaults(0);
    return 0;
  }
  return candidate;
}
