// The scene cache redraws only what changed and gives the very pixels of drawing every frame
// whole: frames of the real game scene (a figure falling, a row sliding to and fro, matches
// popping) drawn both ways and compared pixel for pixel; and the regions a change redraws.
#include "platform/sdl/scene_cache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/audio.h"
#include "engine/device.h"
#include "model/board.h"
#include "model/helpers.h"
#include "model/slot_geometry.h"
#include "platform/assets/asset_image_provider.h"
#include "platform/assets/asset_paths.h"
#include "play/headless_driver.h"
#include "tests/helpers/headless_scene.h"
#include "tests/helpers/software_canvas.h"

namespace {

// A headless scene of its own context, on a full board whose bottom row starts with a match.
std::unique_ptr<TSHeadlessDriver> startBusyGame(bool tablet) {
  TSGameContext context = TSHeadlessTestContext(3, tablet);
  storeBusyBoard(*context.settings, tablet);
  auto driver = std::make_unique<TSHeadlessDriver>(context);
  driver->startScene();
  return driver;
}

bool samePixels(const SDL_Surface& a, const SDL_Surface& b) {
  for (int y = 0; y < a.h; ++y) {
    const auto* rowA = static_cast<const uint8_t*>(a.pixels) + y * a.pitch;
    const auto* rowB = static_cast<const uint8_t*>(b.pixels) + y * b.pitch;
    if (std::memcmp(rowA, rowB, static_cast<size_t>(a.w) * 4) != 0) return false;
  }
  return true;
}

TEST(SceneCache, FramesOfAPlayedSceneMatchDrawingThemWhole) {
  for (const bool tablet : {false, true}) {
    SCOPED_TRACE(tablet ? "tablet" : "phone");
    auto game = startBusyGame(tablet);
    TSHeadlessDriver& driver = *game;
    TSGameScene& scene = *driver.scene();
    const auto images =
        std::make_shared<TSAssetImageProvider>(TSAssetDirectory() / "GameAssets", tablet);
    TSSoftwareCanvas whole(scene.size(), 2, images, false);
    TSSoftwareCanvas cached(scene.size(), 2, images, true);
    const int64_t pixels = static_cast<int64_t>(whole.surface->w) * whole.surface->h;
    int partial = 0;
    const TSPoint row = positionOfSlot(scene.device(), SlotPositionMake(0, 4));
    for (int frame = 0; frame < 150; ++frame) {
      // Matches pop first; at rest a figure drops and a row is dragged to and fro.
      if (frame == 60) scene.forceSpawn();
      if (frame == 70) driver.touchDown(row);
      if (frame > 70 && frame < 120) {
        driver.touchMove({row.x + static_cast<float>((frame * 7) % 60) - 30, row.y});
      }
      if (frame == 120) driver.touchUp();
      driver.step();
      whole.draw(scene);
      cached.draw(scene);
      ASSERT_TRUE(samePixels(*cached.surface, *whole.surface)) << "frame " << frame;
      partial += cached.renderer->lastRedrawnPixels() < pixels;
    }
    // The cache did redraw only part of most frames.
    EXPECT_GT(partial, 75);
  }
}

TSDrawCommand copyAt(float x, float y, int side, float scale = 1) {
  TSDrawCommand command;
  command.kind = TSDrawCommand::Copy;
  command.source = "image Orb";
  command.box = {x, y, side * scale, side * scale};
  command.textureWidth = command.textureHeight = side;
  return command;
}

TEST(SceneCache, ChangedRegionsCoverEveryChangeAndWholeStretchedDrawsCrossingThem) {
  const SDL_Rect view{0, 0, 400, 400};
  const std::vector<TSDrawCommand> before = {copyAt(0, 0, 10), copyAt(100, 100, 10),
                                             copyAt(200, 200, 50, 2)};
  EXPECT_TRUE(TSChangedRegions(before, before, view).empty());

  // One orb moved: its old and new places, merged where they overlap.
  auto moved = before;
  moved[1].box.x = 105;
  auto regions = TSChangedRegions(before, moved, view);
  ASSERT_EQ(regions.size(), 1u);
  EXPECT_EQ(regions[0].x, 99);
  EXPECT_EQ(regions[0].w, 17);

  // An orb moving onto the edge of the stretched draw redraws all of that draw; the place it
  // left and a change elsewhere stay regions of their own.
  auto over = before;
  over[1].box = {195, 195, 10, 10};
  over[0].tint.a = 128;
  regions = TSChangedRegions(before, over, view);
  ASSERT_EQ(regions.size(), 3u);
  EXPECT_EQ(regions[0].w, 11);  // from the view's edge
  EXPECT_EQ(regions[1].x, 99);
  EXPECT_EQ(regions[1].w, 12);
  EXPECT_EQ(regions[2].x, 194);
  EXPECT_EQ(regions[2].w, 301 - 194);
}

}  // namespace
