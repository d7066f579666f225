// One call that puts a program's process-wide services in place before the game starts.
#pragma once

#include <memory>

#include "engine/audio.h"
#include "engine/device.h"
#include "platform/settings/json_settings_store.h"

/// The audio a program runs with.
enum TSAudioBackend : int32_t {
  /// OpenAL Soft playing the asset folder's effect files.
  TSAudioBackendOpenAL = 0,
  /// Plays nothing and lists every request (the simulator prints them).
  TSAudioBackendRecording = 1,
  /// Plays nothing.
  TSAudioBackendNull = 2,
};

/// What was installed, for programs that want to look at it later.
struct TSInstalledBackends {
  std::shared_ptr<TSJsonSettingsStore> settings;
  std::shared_ptr<TSAudioEngine> audio;
  TSDeviceClass deviceClass = TSDeviceClassPhone;
};

/// Installs, in the order they depend on each other: the data folder's settings file as the
/// standard store, the device class (`--device`, else that file's "DeviceClass", else phone),
/// and the shared audio engine.
TSInstalledBackends TSInstallBackends(int argc, const char* const* argv, TSAudioBackend audio);
