// Synthesises every effect of the game into the folder given on the command line as NAME.caf.
#include <cstdio>
#include <filesystem>

#include "effects.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tessilo_sfxgen FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  for (const auto& effect : TSEffectCatalogue()) {
    TSSound sound = effect.make();
    TSFadeEdges(sound, 0.002);
    TSNormalise(sound, effect.peak);
    const auto path = folder / (effect.name + ".caf");
    if (!TSWriteCaf(sound, path.string())) {
      std::fprintf(stderr, "tessilo_sfxgen: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
