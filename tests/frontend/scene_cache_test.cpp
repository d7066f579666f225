// The scene cache redraws only what changed and gives the very pixels of drawing every frame
// whole: frames of the real game scene (a figure falling, a row sliding to and fro, matches
// popping) drawn both ways and compared pixel for pixel; and the regions a change redraws.
#include "platform/sdl/scene_cache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/audio.h"
#include "engine/device.h"
#include "engine/random_source.h"
#include "engine/settings_store.h"
#include "engine/texture.h"
#include "engine/touch.h"
#include "model/board.h"
#include "model/geometry.h"
#include "model/helpers.h"
#include "platform/assets/asset_image_provider.h"
#include "platform/audio/recording_audio_engine.h"
#include "platform/sdl/scene_renderer.h"
#include "play/headless_driver.h"
#include "play/saved_game.h"
#include "services/achievements_manager.h"
#include "services/scores_manager.h"
#include "services/stats_manager.h"

namespace {

// The services of a headless scene, with a full board whose bottom row starts with a match.
void startBusyGame(TSHeadlessDriver& driver, bool tablet) {
  TSResetDeviceClass();
  TSSetDeviceClass(tablet ? TSDeviceClassTablet : TSDeviceClassPhone);
  TSResetHelperCaches();
  TSSettingsStore::setStandard(std::make_shared<TSMemorySettingsStore>());
  TSRandomSource::setShared(std::make_shared<TSSeededRandomSource>(3));
  TSAudioEngine::setShared(std::make_shared<TSRecordingAudioEngine>());
  TSTexture::clearCache();
  TSImageProvider::setShared(TSAssetImageProvider::forThisDevice());
  TSStatsManager::resetSharedManager();
  TSScoresManager::resetSharedManager();
  TSAchievementsManager::resetSharedManager();
  TSAchievementsManager::sharedManager()->initialize();
  TSTouchDispatcher::sharedDispatcher().removeAllDelegates();
  TSMarkTutorialShown();
  const char letters[] = {'G', 'Y', 'Z', 'O', 'R'};
  const int columns = tablet ? 7 : 6;
  std::string tokens;
  for (int row = 0; row <= (tablet ? 5 : 8); ++row) {
    for (int column = 0; column < columns; ++column) {
      if (!tokens.empty()) tokens += ";";
      const char color = row == 0 && column < 3 ? 'B' : letters[(column + 2 * row) % 5];
      tokens += std::string("(N:") + color + ":?:" + std::to_string(column) + ":" +
                std::to_string(row) + ")";
    }
  }
  TSSettingsStore::standard().setObject(kTSSavedGameKey,
                                        TSSavedGameLine({12340, 20, 80, 3, tokens}));
  driver.startScene();
}

/// A software renderer drawing into a surface of its own.
struct Canvas {
  Canvas(TSSize points, bool cached)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(points.width) * 2,
                                               static_cast<int>(points.height) * 2, 32,
                                               SDL_PIXELFORMAT_ARGB8888)),
        sdl(SDL_CreateSoftwareRenderer(surface)),
        renderer(std::make_unique<TSSceneRenderer>(sdl, 2, TSAssetImageProvider::forThisDevice(),
                                                   std::make_shared<TSFontLibrary>())) {
    renderer->setCachesScenes(cached);
  }
  ~Canvas() {
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
  void draw(const TSScene& scene) {
    renderer->drawScene(scene);
    SDL_RenderPresent(sdl);
    renderer->endFrame();
  }
  bool samePixels(const Canvas& other) const {
    for (int y = 0; y < surface->h; ++y) {
      const auto* a = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
      const auto* b = static_cast<const uint8_t*>(other.surface->pixels) + y * other.surface->pitch;
      if (std::memcmp(a, b, static_cast<size_t>(surface->w) * 4) != 0) return false;
    }
    return true;
  }
  SDL_Surface* surface;
  SDL_Renderer* sdl;
  std::unique_ptr<TSSceneRenderer> renderer;
};

TEST(SceneCache, FramesOfAPlayedSceneMatchDrawingThemWhole) {
  for (const bool tablet : {false, true}) {
    SCOPED_TRACE(tablet ? "tablet" : "phone");
    TSHeadlessDriver driver;
    startBusyGame(driver, tablet);
    TSGameScene& scene = *driver.scene();
    Canvas whole(scene.size(), false);
    Canvas cached(scene.size(), true);
    const int64_t pixels = static_cast<int64_t>(whole.surface->w) * whole.surface->h;
    int partial = 0;
    const TSPoint row = positionOfSlot(SlotPositionMake(0, 4));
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
      ASSERT_TRUE(cached.samePixels(whole)) << "frame " << frame;
      partial += cached.renderer->lastRedrawnPixels() < pixels;
    }
    // The cache did redraw only part of most frames.
    EXPECT_GT(partial, 75);
  }
  TSAudioEngine::setShared(nullptr);
  TSImageProvider::setShared(nullptr);
  TSResetDeviceClass();
  TSResetHelperCaches();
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
