// The OpenAL Soft audio engine: one buffer per effect file, a small pool of reused sources. The
// device opens (and its mixer thread starts) in the background, so the first frame does not wait
// for it; the first effect does, when it comes before the device is open.
#include "platform/audio/openal_audio_engine.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <future>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/device_rest.h"
#include "platform/audio/sound_file.h"
#include "platform/background_launch.h"

namespace {

// More effects than this at once are dropped rather than cutting off ones still playing.
constexpr size_t kMaxSources = 32;

float clampOr(float value, float low, float high, float fallback) {
  if (std::isnan(value)) return fallback;
  return std::clamp(value, low, high);
}

class OpenALAudioEngine : public TSAudioEngine {
 public:
  explicit OpenALAudioEngine(std::filesystem::path assetDir)
      : assetDir_(std::move(assetDir)), opening_(std::async(TSBackgroundLaunch(), [this] {
          device_ = alcOpenDevice(nullptr);
          if (device_) context_ = alcCreateContext(device_, nullptr);
          // The current context is one for the whole process, not per thread.
          if (!context_ || alcMakeContextCurrent(context_) != ALC_TRUE) {
            std::fprintf(stderr, "tessilo: no audio device, effects are silent\n");
            closeDevice();
            return;
          }
          rest_ = TSMakeAudioDeviceRest(device_);
        })) {}

  ~OpenALAudioEngine() override {
    if (!opened()) return;
    for (ALuint source : sources_) alSourceStop(source);
    if (!sources_.empty()) alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
    for (const auto& [file, effect] : effects_) {
      if (effect.buffer) alDeleteBuffers(1, &effect.buffer);
    }
    closeDevice();
  }

  void playEffect(const std::string& file, float volume, float pitch, float pan,
                  bool loop) override {
    if (!opened()) return;
    const Effect effect = effectFor(file);
    if (!effect.buffer) return;
    ALuint source = idleSource();
    if (!source) return;
    pan = clampOr(pan, -1, 1, 0);
    pitch = clampOr(pitch, 0.01f, 100, 1);
    rest_->effectStarts(loop ? std::numeric_limits<double>::infinity() : effect.seconds / pitch);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(effect.buffer));
    alSourcef(source, AL_GAIN, clampOr(volume, 0, 1, 0));
    alSourcef(source, AL_PITCH, pitch);
    // Pan on a unit circle in front of the listener, so the distance and the loudness stay put.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, pan, 0, -std::sqrt(1 - pan * pan));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(source);
  }

 private:
  struct Effect {
    ALuint buffer = 0;  ///< 0: the file cannot be played
    double seconds = 0;
  };

  // Waits for the device the first time; true when there is one.
  bool opened() {
    if (opening_.valid()) opening_.get();
    return context_ != nullptr;
  }

  void closeDevice() {
    rest_.reset();
    alcMakeContextCurrent(nullptr);
    if (context_) alcDestroyContext(context_);
    if (device_) alcCloseDevice(device_);
    context_ = nullptr;
    device_ = nullptr;
  }

  // The file's buffer, decoded on first use; none (said once per file) when it cannot be played.
  Effect effectFor(const std::string& file) {
    auto cached = effects_.find(file);
    if (cached != effects_.end()) return cached->second;
    Effect effect;
    std::filesystem::path path = assetDir_ / file;
    if (auto sound = TSDecodeSoundFile(path)) {
      alGetError();
      alGenBuffers(1, &effect.buffer);
      alBufferData(effect.buffer, AL_FORMAT_MONO16, sound->samples.data(),
                   static_cast<ALsizei>(sound->samples.size() * sizeof(int16_t)),
                   sound->sampleRate);
      if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &effect.buffer);
        effect.buffer = 0;
      } else if (sound->sampleRate > 0) {
        effect.seconds = static_cast<double>(sound->samples.size()) / sound->sampleRate;
      }
    }
    if (!effect.buffer) std::fprintf(stderr, "tessilo: cannot play effect %s\n", path.c_str());
    effects_[file] = effect;
    return effect;
  }

  // A source that is not playing, made when the pool has room; 0 when all are busy.
  ALuint idleSource() {
    for (ALuint source : sources_) {
      ALint state = 0;
      alGetSourcei(source, AL_SOURCE_STATE, &state);
      if (state != AL_PLAYING) return source;
    }
    if (sources_.size() >= kMaxSources) return 0;
    ALuint source = 0;
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;
    sources_.push_back(source);
    return source;
  }

  std::filesystem::path assetDir_;
  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  std::map<std::string, Effect> effects_;
  std::unique_ptr<TSAudioDeviceRest> rest_;
  std::vector<ALuint> sources_;
  std::future<void> opening_;  // last: the opening thread writes the members above
};

}  // namespace

std::shared_ptr<TSAudioEngine> TSMakeOpenALAudioEngine(const std::filesystem::path& assetDir) {
  return std::make_shared<OpenALAudioEngine>(assetDir);
}
