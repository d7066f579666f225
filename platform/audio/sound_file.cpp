// Effect file decoding with libsndfile.
#include "platform/audio/sound_file.h"

#include <sndfile.h>

#include <memory>

namespace {

// Decodes a sound file through libsndfile and averages its channels into mono. TSDecodeSoundFile
// owns the open handle through a unique_ptr with this closer, so each return path closes it.
struct SndfileCloser {
  void operator()(SNDFILE* file) const { sf_close(file); }
};

}  // namespace

std::optional<TSDecodedSound> TSDecodeSoundFile(const std::filesystem::path& file) {
  SF_INFO info{};
  std::unique_ptr<SNDFILE, SndfileCloser> sound(sf_open(file.c_str(), SFM_READ, &info));
  if (!sound || info.channels <= 0 || info.frames <= 0 || info.samplerate <= 0) {
    return std::nullopt;
  }
  // Read as floats and mix down; libsndfile scales every format to [-1, 1].
  std::vector<float> interleaved(static_cast<size_t>(info.frames) * info.channels);
  // The count actually read may be lower than the header's, so the loop below runs to this one and
  // ignores the rest of the buffer.
  sf_count_t frames = sf_readf_float(sound.get(), interleaved.data(), info.frames);
  if (frames <= 0) return std::nullopt;

  TSDecodedSound decoded;
  decoded.sampleRate = info.samplerate;
  decoded.samples.reserve(static_cast<size_t>(frames));
  for (sf_count_t frame = 0; frame < frames; ++frame) {
    float sum = 0;
    for (int channel = 0; channel < info.channels; ++channel) {
      // Samples are interleaved by frame: in stereo, frame 3 channel 1 is at index 7.
      sum += interleaved[static_cast<size_t>(frame) * info.channels + channel];
    }
    float mono = sum / static_cast<float>(info.channels);
    if (mono > 1) mono = 1;
    if (mono < -1) mono = -1;
    decoded.samples.push_back(static_cast<int16_t>(mono * 32767.0f));
  }
  return decoded;
}
