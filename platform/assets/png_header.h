// Reads the pixel size of a PNG file from its header, without decoding it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

/// A PNG's width and height in pixels.
struct TSPixelSize {
  uint32_t width = 0;
  uint32_t height = 0;
  friend bool operator==(const TSPixelSize&, const TSPixelSize&) = default;
};

/// The size from the file's IHDR chunk; nothing when the file is missing, short or not a PNG.
std::optional<TSPixelSize> TSReadPngSize(const std::filesystem::path& file);
