// CAF: the "caff" header, then chunks of a four-letter type and a 64-bit big-endian size; "desc"
// describes the samples and "data" holds them after a 4-byte edit count.
#include "platform/audio/caf_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Decodes a CAF file held whole in memory into mono 16-bit samples. TSDecodeCafFile walks the
// chunks with one Reader, whose position moves with each read; "desc" fills a Description, and the
// first "data" chunk after it goes to mixDown, which ends the walk. The Reader's reads do not
// check bounds, so has must succeed for the bytes before they are taken.
struct Reader {
  const std::vector<uint8_t>& bytes;
  size_t at = 0;

  // Testing count against the whole size first keeps the subtraction from wrapping below zero.
  bool has(size_t count) const { return count <= bytes.size() && at <= bytes.size() - count; }
  uint64_t bigEndian(int size) {
    uint64_t value = 0;
    for (int i = 0; i < size; ++i) value = value << 8 | bytes[at++];
    return value;
  }
  std::string tag() {
    std::string text(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                     bytes.begin() + static_cast<std::ptrdiff_t>(at + 4));
    at += 4;
    return text;
  }
};

struct Description {
  double sampleRate = 0;
  bool littleEndian = false;
  uint32_t bytesPerPacket = 0, framesPerPacket = 0, channels = 0, bits = 0;
  // Beyond choosing the format, this guards later arithmetic: bytesPerPacket is at least 2, so
  // dividing by it is defined, and it matches the two bytes per channel that mixDown steps over.
  bool isPcm16() const {
    return sampleRate >= 1 && sampleRate <= 1e6 && bits == 16 && framesPerPacket == 1 &&
           channels >= 1 && channels <= 64 && bytesPerPacket == 2 * channels;
  }
};

constexpr uint32_t kFormatIsFloat = 1;
constexpr uint32_t kFormatIsLittleEndian = 2;

// Expects the caller to have checked that size bytes remain; the fields read here take exactly 32
// of them.
bool readDescription(Reader& in, uint64_t size, Description* desc) {
  if (size < 32) return false;
  const uint64_t rateBits = in.bigEndian(8);
  // The rate is stored as a 64-bit float, so its bits are assembled as an integer and copied into
  // the double unchanged.
  std::memcpy(&desc->sampleRate, &rateBits, sizeof rateBits);
  const std::string format = in.tag();
  const auto flags = static_cast<uint32_t>(in.bigEndian(4));
  desc->littleEndian = (flags & kFormatIsLittleEndian) != 0;
  desc->bytesPerPacket = static_cast<uint32_t>(in.bigEndian(4));
  desc->framesPerPacket = static_cast<uint32_t>(in.bigEndian(4));
  desc->channels = static_cast<uint32_t>(in.bigEndian(4));
  desc->bits = static_cast<uint32_t>(in.bigEndian(4));
  // Skips whatever follows the known fields, leaving the reader at the next chunk.
  in.at += static_cast<size_t>(size - 32);
  return format == "lpcm" && (flags & kFormatIsFloat) == 0 && desc->isPcm16();
}

// libsndfile's arithmetic: each sample scaled by 1/32768 as a float, channels averaged,
// clamped, and scaled back by 32767.
TSDecodedSound mixDown(const uint8_t* samples, size_t frames, const Description& desc) {
  TSDecodedSound sound;
  sound.sampleRate = static_cast<int>(desc.sampleRate);
  sound.samples.reserve(frames);
  const float scale = 1.0f / static_cast<float>(0x8000);
  for (size_t frame = 0; frame < frames; ++frame) {
    float sum = 0;
    for (uint32_t channel = 0; channel < desc.channels; ++channel) {
      const uint8_t* p = samples + (frame * desc.channels + channel) * 2;
      const auto raw =
          static_cast<uint16_t>(desc.littleEndian ? p[0] | p[1] << 8 : p[0] << 8 | p[1]);
      // The cast to int16_t restores the sign: 0x8000 becomes -32768, which scales to -1.
      sum += static_cast<float>(static_cast<int16_t>(raw)) * scale;
    }
    float mono = sum / static_cast<float>(desc.channels);
    if (mono > 1) mono = 1;
    if (mono < -1) mono = -1;
    // The cast drops the fraction: stereo samples 16384 and 0 average to 0.25, then 8191.75,
    // stored as 8191.
    sound.samples.push_back(static_cast<int16_t>(mono * 32767.0f));
  }
  return sound;
}

}  // namespace

std::optional<TSDecodedSound> TSDecodeCafFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  Reader reader{bytes};
  if (!reader.has(8) || reader.tag() != "caff" || reader.bigEndian(2) != 1) return std::nullopt;
  reader.at += 2;  // flags
  Description desc;
  bool described = false;
  while (reader.has(12)) {
    const std::string type = reader.tag();
    uint64_t size = reader.bigEndian(8);
    // A "data" chunk met before any "desc" cannot be interpreted and is skipped like an unknown
    // chunk.
    if (type == "data" && described) {
      // A size of -1 means the data runs to the end of the file.
      if (size == UINT64_MAX) size = bytes.size() - reader.at;
      if (size < 4 || !reader.has(static_cast<size_t>(size))) return std::nullopt;
      // The edit count is left out and an incomplete last frame is dropped: a stereo chunk of 14
      // bytes holds 10 / 4 = 2 frames.
      const size_t frames = static_cast<size_t>(size - 4) / desc.bytesPerPacket;
      if (frames == 0) return std::nullopt;
      return mixDown(&bytes[reader.at + 4], frames, desc);
    }
    // Capping at one more than the file's length makes an oversized 64-bit size fail the check,
    // even where size_t is narrower and the cast would cut it.
    if (!reader.has(static_cast<size_t>(std::min<uint64_t>(size, bytes.size() + 1))))
      return std::nullopt;
    if (type == "desc") {
      if (!readDescription(reader, size, &desc)) return std::nullopt;
      described = true;
    } else {
      reader.at += static_cast<size_t>(size);
    }
  }
  return std::nullopt;
}
