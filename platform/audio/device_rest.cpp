// The desktop's audio device keeps running: starting it again could hold up the frame that
// plays the next effect.
#include "platform/audio/device_rest.h"

namespace {

class RunningDevice : public TSAudioDeviceRest {
 public:
  void effectStarts(double) override {}
};

}  // namespace

std::unique_ptr<TSAudioDeviceRest> TSMakeAudioDeviceRest(ALCdevice*) {
  return std::make_unique<RunningDevice>();
}
