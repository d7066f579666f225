// The page's audio device rests while nothing plays: emscripten's OpenAL pauses it through
// ALC_SOFT_pause_device, which suspends the audio context and stops its scheduling timer.
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/device_rest.h"

namespace {

// Quiet this long after the last effect ends, the device rests: effects in play come closer
// than this, so a game in play keeps its device running.
constexpr double kQuietMillisecondsBeforeRest = 2000;

using DeviceCall = void (*)(ALCdevice*);

class RestingDevice : public TSAudioDeviceRest {
 public:
  RestingDevice(ALCdevice* device, DeviceCall pause, DeviceCall resume)
      : device_(device), pause_(pause), resume_(resume) {}
  ~RestingDevice() override {
    if (timer_) emscripten_clear_timeout(timer_);
  }
  RestingDevice(const RestingDevice&) = delete;
  RestingDevice& operator=(const RestingDevice&) = delete;

  void effectStarts(double seconds) override {
    if (resting_) {
      resume_(device_);
      resting_ = false;
    }
    quietAt_ = std::max(quietAt_, emscripten_get_now() + seconds * 1000);
    if (!timer_) restLater();
  }

 private:
  // Ends are counted on the page's clock, not from the sources' states: a context the browser
  // holds suspended until the first touch would keep its first effect playing for ever.
  void restLater() {
    const double wait = quietAt_ + kQuietMillisecondsBeforeRest - emscripten_get_now();
    if (std::isinf(wait)) return;  // a looping effect plays on
    timer_ = emscripten_set_timeout(restIfQuiet, std::max(wait, 0.0), this);
  }

  static void restIfQuiet(void* self) {
    auto& rest = *static_cast<RestingDevice*>(self);
    rest.timer_ = 0;
    if (emscripten_get_now() < rest.quietAt_ + kQuietMillisecondsBeforeRest) {
      rest.restLater();  // an effect started meanwhile
      return;
    }
    rest.pause_(rest.device_);
    rest.resting_ = true;
  }

  ALCdevice* device_;
  DeviceCall pause_, resume_;
  double quietAt_ = 0;  ///< when the last effect ends, in the page's milliseconds
  long timer_ = 0;
  bool resting_ = false;
};

class RunningDevice : public TSAudioDeviceRest {
 public:
  void effectStarts(double) override {}
};

}  // namespace

std::unique_ptr<TSAudioDeviceRest> TSMakeAudioDeviceRest(ALCdevice* device) {
  auto pause = reinterpret_cast<DeviceCall>(alcGetProcAddress(device, "alcDevicePauseSOFT"));
  auto resume = reinterpret_cast<DeviceCall>(alcGetProcAddress(device, "alcDeviceResumeSOFT"));
  if (!pause || !resume) return std::make_unique<RunningDevice>();
  return std::make_unique<RestingDevice>(device, pause, resume);
}
