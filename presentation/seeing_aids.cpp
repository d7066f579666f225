// The seeing aids' switches, kept in the settings store with the others.
#include "presentation/seeing_aids.h"

#include "engine/settings_store.h"

namespace {

// A missing switch, or a value of a kind that is no bool or number, means off.
bool storedSwitch(const char* key) {
  auto stored = TSSettingsStore::standard().objectForKey(key);
  return stored && stored->boolValue(false);
}

}  // namespace

bool TSColorMarksEnabled() {
  return storedSwitch(kTSColorMarksKey);
}

void TSSetColorMarksEnabled(bool enabled) {
  TSSettingsStore::standard().setObject(kTSColorMarksKey, enabled);
}

bool TSCalmFlashesEnabled() {
  return storedSwitch(kTSCalmFlashesKey);
}

void TSSetCalmFlashesEnabled(bool enabled) {
  TSSettingsStore::standard().setObject(kTSCalmFlashesKey, enabled);
}
