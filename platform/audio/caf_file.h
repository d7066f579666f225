// A reader of the effect files the build writes: Core Audio Format with 16-bit integer PCM.
// The browser build has it in place of libsndfile; it gives libsndfile's samples.
#pragma once

#include <filesystem>
#include <optional>

#include "platform/audio/sound_file.h"

/// Decodes a CAF file of 16-bit linear PCM (either byte order, any channel count), mixed down to
/// mono as TSDecodeSoundFile does. Nothing for any other file or a damaged one.
std::optional<TSDecodedSound> TSDecodeCafFile(const std::filesystem::path& file);
