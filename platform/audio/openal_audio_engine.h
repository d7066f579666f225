// The real audio engine: OpenAL Soft, with effect files decoded by libsndfile.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/audio.h"

/// Creates the OpenAL engine playing files from an asset folder. Without an audio device it
/// still returns an engine, one that plays nothing (said once on standard error).
std::shared_ptr<TSAudioEngine> TSMakeOpenALAudioEngine(const std::filesystem::path& assetDir);
