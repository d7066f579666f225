// Rest for the audio device while no effect plays. In the browser a running audio context keeps
// the browser's audio threads mixing silence and OpenAL's scheduler waking 40 times a second, a
// steady share of a core on a still screen: there the device pauses a little after the last
// effect ends and resumes as the next one starts, which then plays from its first sample. The
// desktop leaves its device running.
#pragma once

#include <AL/alc.h>

#include <memory>

class TSAudioDeviceRest {
 public:
  virtual ~TSAudioDeviceRest() = default;
  /// An effect of `seconds` (infinite: it loops) is about to start: a resting device resumes
  /// first, and rests again once it has been quiet for a while after all effects end.
  virtual void effectStarts(double seconds) = 0;
};

/// The rest for an open device, as the platform has it.
std::unique_ptr<TSAudioDeviceRest> TSMakeAudioDeviceRest(ALCdevice* device);
