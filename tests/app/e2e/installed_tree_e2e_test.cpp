// The game as `cmake --install` lays it out: installed into a folder of its own (DESTDIR), the
// installed binary starts and draws its first frame from the installed data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/app/e2e/game_run.h"

namespace fs = std::filesystem;

namespace {

// Installs the build into `root` under the prefix /usr; true when cmake succeeds.
bool installInto(const fs::path& root) {
  const std::string command = "DESTDIR='" + root.string() + "' '" + TESSILO_CMAKE_COMMAND +
                              "' --install '" + TESSILO_BUILD_DIR + "' --prefix /usr >/dev/null";
  return std::system(command.c_str()) == 0;
}

// Runs the installed game for a few frames; true when it exits with 0 and wrote the frame.
bool firstFrame(const fs::path& root, const fs::path& png) {
  const std::string command =
      "SDL_VIDEODRIVER=dummy TESSILO_DATA_DIR='" + (root / "data").string() + "' '" +
      (root / "usr/bin/tessilo").string() + "' --software --scale 1 --frames 30 --screenshot '" +
      png.string() + "' 2>/dev/null";
  return std::system(command.c_str()) == 0 && fs::exists(png);
}

// Coloured pixels where the menu's row of orbs sits under the title (the sign-in sheet of a
// first start leaves it in view).
int orbRowColour(const fs::path& png) {
  TSFrame frame(png);
  return frame.loaded() ? frame.colourfulPixels(60, 130, 200, 60) : -1;
}

}  // namespace

TEST(InstalledTree, StartsTheGameFromItsOwnData) {
  const fs::path root = TSFreshTestFolder("installed");
  ASSERT_TRUE(installInto(root));
  for (const char* file : {"usr/bin/tessilo", "usr/share/tessilo/assets/GameAssets/Orb.png",
                           "usr/share/tessilo/assets/SFX/Bomb.caf",
                           "usr/share/applications/com.tallowbyte.tessilo.desktop",
                           "usr/share/metainfo/com.tallowbyte.tessilo.metainfo.xml",
                           "usr/share/icons/hicolor/48x48/apps/com.tallowbyte.tessilo.png",
                           "usr/share/icons/hicolor/512x512/apps/com.tallowbyte.tessilo.png"})
    EXPECT_TRUE(fs::exists(root / file)) << file;

  ASSERT_TRUE(firstFrame(root, root / "first.png"));
  EXPECT_GT(orbRowColour(root / "first.png"), 1000);

  // The images come from the installed tree: without its orb image the row is gone.
  for (const auto& entry : fs::directory_iterator(root / "usr/share/tessilo/assets/GameAssets"))
    if (entry.path().stem().string().rfind("Orb", 0) == 0) fs::remove(entry.path());
  ASSERT_TRUE(firstFrame(root, root / "without.png"));
  EXPECT_EQ(orbRowColour(root / "without.png"), 0);
}
