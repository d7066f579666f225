// The seeing aids' switches, kept in the settings store with the others.
#include "presentation/seeing_aids.h"

#include "engine/settings_store.h"

namespace {

// A missing switch, or a value of a kind that is no bool or number, means off.
bool storedSwitch(const TSSettingsStore& store, const char* key) {
  auto stored = store.objectForKey(key);
  return stored && stored->boolValue(false);
}

}  // namespace

bool TSColorMarksEnabled(const TSSettingsStore& store) {
  return storedSwitch(store, kTSColorMarksKey);
}

void TSSetColorMarksEnabled(TSSettingsStore& store, bool enabled) {
  store.setObject(kTSColorMarksKey, enabled);
}

bool TSCalmFlashesEnabled(const TSSettingsStore& store) {
  return storedSwitch(store, kTSCalmFlashesKey);
}

void TSSetCalmFlashesEnabled(TSSettingsStore& store, bool enabled) {
  store.setObject(kTSCalmFlashesKey, enabled);
}
