// Reads the pixel size of a PNG file from its header.
#include "platform/assets/png_header.h"

#include <array>
#include <cstring>
#include <fstream>

namespace {

uint32_t bigEndian(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

std::optional<TSPixelSize> TSReadPngSize(const std::filesystem::path& file) {
  // Signature (8), then the first chunk, which must be IHDR: length (4), type (4), width (4),
  // height (4).
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::array<unsigned char, 24> head{};
  std::ifstream in(file, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
  if (std::memcmp(head.data(), kSignature, 8) != 0) return std::nullopt;
  if (std::memcmp(head.data() + 12, "IHDR", 4) != 0) return std::nullopt;
  const TSPixelSize size{bigEndian(head.data() + 16), bigEndian(head.data() + 20)};
  // The format allows up to 2^31 - 1; zero is invalid.
  if (size.width == 0 || size.height == 0 || size.width > 0x7fffffffu ||
      size.height > 0x7fffffffu) {
    return std::nullopt;
  }
  return size;
}
