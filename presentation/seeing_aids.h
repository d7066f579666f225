// The two seeing aids a player can switch on from the main menu's settings fan. Neither touches
// a rule: they only change how orbs and flashes are drawn.
#pragma once

class TSSettingsStore;

/// The settings key of the colour marks (a bool; missing means off).
inline constexpr const char* kTSColorMarksKey = "ColorMarks";
/// The settings key of the calmer flashes (a bool; missing means off).
inline constexpr const char* kTSCalmFlashesKey = "CalmFlashes";

/// Each orb carries the symbol of its colour; read from the settings store.
bool TSColorMarksEnabled(const TSSettingsStore& store);
/// Stores the colour marks switch (without flushing the store).
void TSSetColorMarksEnabled(TSSettingsStore& store, bool enabled);
/// Full-screen and row flashes become gentle fades; read from the settings store.
bool TSCalmFlashesEnabled(const TSSettingsStore& store);
/// Stores the calm flashes switch (without flushing the store).
void TSSetCalmFlashesEnabled(TSSettingsStore& store, bool enabled);
