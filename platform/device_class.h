// Picks the device class the program runs as, before the game starts.
#pragma once

#include "engine/device.h"
#include "engine/settings_store.h"

/// The settings key that chooses the device class: the text "phone" or "tablet".
inline constexpr const char* kTSDeviceClassKey = "DeviceClass";

/// Chooses the device class from `--device phone|tablet` (or `--device=...`) on the command
/// line, else the "DeviceClass" setting, else phone; an unknown name is reported on standard
/// error and ignored. Sets it with `TSSetDeviceClass` and returns it.
TSDeviceClass TSConfigureDeviceClass(int argc, const char* const* argv,
                                     const TSSettingsStore& store);
