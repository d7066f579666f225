// Effect file decoding in the browser build: the build's own CAF files, without libsndfile.
#include "platform/audio/caf_file.h"

std::optional<TSDecodedSound> TSDecodeSoundFile(const std::filesystem::path& file) {
  return TSDecodeCafFile(file);
}
