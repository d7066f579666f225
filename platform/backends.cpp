// Start-up wiring of the settings store, device class and audio engine.
#include "platform/backends.h"

#include "platform/assets/asset_paths.h"
#include "platform/audio/openal_audio_engine.h"
#include "platform/audio/recording_audio_engine.h"
#include "platform/device_class.h"

namespace {

// Builds the services a program needs at start-up and publishes them process-wide.
// TSInstallBackends runs the steps in sequence and returns the same objects it installed, while
// this helper picks the audio engine for the requested backend.
std::shared_ptr<TSAudioEngine> makeAudioEngine(TSAudioBackend backend) {
  switch (backend) {
    case TSAudioBackendOpenAL:
      return TSMakeOpenALAudioEngine(TSAssetDirectory());
    case TSAudioBackendRecording:
      return std::make_shared<TSRecordingAudioEngine>();
    case TSAudioBackendNull:
      break;
  }
  // A value outside the enumerators also ends here, so the result is never null.
  return std::make_shared<TSNullAudioEngine>();
}

}  // namespace

TSInstalledBackends TSInstallBackends(int argc, const char* const* argv, TSAudioBackend audio) {
  TSInstalledBackends installed;
  installed.settings = TSJsonSettingsStore::openDefault();
  TSSettingsStore::setStandard(installed.settings);
  // Needs the store opened above, since the setting may decide the class.
  installed.deviceClass = TSConfigureDeviceClass(argc, argv, *installed.settings);
  installed.audio = makeAudioEngine(audio);
  TSAudioEngine::setShared(installed.audio);
  return installed;
}
