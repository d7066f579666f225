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
#include <map>
#include <string>
#include <vector>

#include "platform/audio/sound_file.h"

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
      : assetDir_(std::move(assetDir)), opening_(std::async(std::launch::async, [this] {
          device_ = alcOpenDevice(nullptr);
          if (device_) context_ = alcCreateContext(device_, nullptr);
          // The current context is one for the whole process, not per thread.
          if (!context_ || alcMakeContextCurrent(context_) != ALC_TRUE) {
            std::fprintf(stderr, "tessilo: no audio device, effects are silent\n");
            closeDevice();
          }
        })) {}

  ~OpenALAudioEngine() override {
    if (!opened()) return;
    for (ALuint source : sources_) alSourceStop(source);
    if (!sources_.empty()) alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
    for (const auto& [file, buffer] : buffers_) {
      if (buffer) alDeleteBuffers(1, &buffer);
    }
    closeDevice();
  }

  void playEffect(const std::string& file, float volume, float pitch, float pan,
                  bool loop) override {
    if (!opened()) return;
    ALuint buffer = bufferFor(file);
    if (!buffer) return;
    ALuint source = idleSource();
    if (!source) return;
    pan = clampOr(pan, -1, 1, 0);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(source, AL_GAIN, clampOr(volume, 0, 1, 0));
    alSourcef(source, AL_PITCH, clampOr(pitch, 0.01f, 100, 1));
    // Pan on a unit circle in front of the listener, so the distance and the loudness stay put.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, pan, 0, -std::sqrt(1 - pan * pan));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(source);
  }

 private:
  // Waits for the device the first time; true when there is one.
  bool opened() {
    if (opening_.valid()) opening_.get();
    return context_ != nullptr;
  }

  void closeDevice() {
    alcMakeContextCurrent(nullptr);
    if (context_) alcDestroyContext(context_);
    if (device_) alcCloseDevice(device_);
    context_ = nullptr;
    device_ = nullptr;
  }

  // The file's buffer, decoded on first use; 0 (said once per file) when it cannot be played.
  ALuint bufferFor(const std::string& file) {
    auto cached = buffers_.find(file);
    if (cached != buffers_.end()) return cached->second;
    ALuint buffer = 0;
    std::filesystem::path path = assetDir_ / file;
    if (auto sound = TSDecodeSoundFile(path)) {
      alGetError();
      alGenBuffers(1, &buffer);
      alBufferData(buffer, AL_FORMAT_MONO16, sound->samples.data(),
                   static_cast<ALsizei>(sound->samples.size() * sizeof(int16_t)),
                   sound->sampleRate);
      if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        buffer = 0;
      }
    }
    if (!buffer) std::fprintf(stderr, "tessilo: cannot play effect %s\n", path.c_str());
    buffers_[file] = buffer;
    return buffer;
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
  std::map<std::string, ALuint> buffers_;
  std::vector<ALuint> sources_;
  std::future<void> opening_;  // last: the opening thread writes the members above
};

}  // namespace

std::shared_ptr<TSAudioEngine> TSMakeOpenALAudioEngine(const std::filesystem::path& assetDir) {
  return std::make_shared<OpenALAudioEngine>(assetDir);
}
