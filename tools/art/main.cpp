// Draws every image of "GameAssets" into the folder given on the command line: NAME.png and
// NAME@2x.png for phones, NAME~tablet.png and NAME~tablet@2x.png for tablets.
// With --preview FILE it also writes a contact sheet of tinted orbs and buttons to look at.
// `tessilo_artgen --icons FOLDER` writes the desktop icon instead, one NxN.png per size.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app_icon.h"
#include "canvas.h"
#include "catalogue.h"
#include "preview.h"

namespace {

bool writeVariant(const TSArtImage& image, const std::filesystem::path& folder,
                  const std::string& suffix, double w, double h) {
  for (int scale : {1, 2}) {
    TSCanvas canvas(w, h, scale);
    image.draw(canvas.context(), w, h);
    const std::string file = image.name + suffix + (scale == 2 ? "@2x" : "") + ".png";
    if (!canvas.writePng((folder / file).string())) {
      std::fprintf(stderr, "tessilo_artgen: cannot write %s\n", file.c_str());
      return false;
    }
  }
  return true;
}

int writeIcons(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  for (int size : kTSAppIconSizes) {
    TSCanvas canvas(size, size, 1);
    TSDrawAppIcon(canvas.context(), size);
    const std::string file = std::to_string(size) + "x" + std::to_string(size) + ".png";
    if (!canvas.writePng((folder / file).string())) {
      std::fprintf(stderr, "tessilo_artgen: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: tessilo_artgen FOLDER [--preview FILE] | --icons FOLDER\n");
    return 2;
  }
  if (std::string(argv[1]) == "--icons") return argc >= 3 ? writeIcons(argv[2]) : 2;
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const auto catalogue = TSArtCatalogue();
  for (const auto& image : catalogue) {
    if (!writeVariant(image, folder, "", image.phoneWidth, image.phoneHeight) ||
        !writeVariant(image, folder, "~tablet", image.tabletWidth, image.tabletHeight)) {
      return 1;
    }
  }
  if (argc >= 4 && std::string(argv[2]) == "--preview") {
    return TSWritePreview(catalogue, argv[3]) ? 0 : 1;
  }
  return 0;
}
