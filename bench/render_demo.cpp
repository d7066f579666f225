// Drawing a demo-like scene of 100 tinted sprites and 30 labels with SDL's software renderer,
// at the phone's and the tablet's size (2 pixels per point): frames per second and time per frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>

#include "engine/label_node.h"
#include "engine/sprite_node.h"
#include "model/orb_types.h"
#include "platform/assets/asset_image_provider.h"
#include "platform/assets/asset_paths.h"
#include "platform/sdl/scene_renderer.h"

namespace {

// drawDemo builds a still scene once with makeScene, then draws it over and over into a memory
// surface, so a timed pass holds only drawing, present and endFrame. The image provider and the
// texture cache are shared by the whole process: they are set up for the device before the scene
// is built and cleared at the end, so the next run starts without them. One slot size, 53 or 110
// points, scales both the grid and the label text.
std::shared_ptr<TSScene> makeScene(TSSize size, float slot) {
  auto scene = TSScene::sceneWithSize(size);
  scene->setBackgroundColor(TSColor::white());
  const int columns = static_cast<int>(size.width / slot);
  const char* markers[] = {"LockCounter-3", "SecondOrb", "ChameleonOrb", "PlusBomb", "RectBomb"};
  int sprites = 0;
  // k counts orbs, while sprites counts orbs and markers together. Three orbs bring one marker, so
  // the loop ends after 75 orbs and 25 markers.
  for (int k = 0; sprites < 100; ++k) {
    auto orb = TSSpriteNode::spriteNodeWithImageNamed("Orb");
    orb->setColor(TSOrbColorRGB(k % 9).value_or(TSColor::white()));
    orb->setColorBlendFactor(1);
    // Integer division gives the row: with six columns of 53 points, k = 7 falls in column 1, row
    // 1, centred at (79.5, 79.5).
    orb->setPosition({slot * (k % columns + 0.5f), slot * (k / columns + 0.5f)});
    scene->addChild(orb);
    ++sprites;
    if (k % 3 == 0 && sprites < 100) {
      auto marker = TSSpriteNode::spriteNodeWithImageNamed(markers[k % 5]);
      marker->setColorBlendFactor(1);
      orb->addChild(marker);
      ++sprites;
    }
  }
  for (int i = 0; i < 30; ++i) {
    auto label = TSLabelNode::labelNodeWithFontNamed("HelveticaNeue-UltraLight");
    label->setText(std::to_string(100 * (i + 1)));
    label->setFontSize(20 * slot / 53);
    label->setFontColor({0.19f, 0.19f, 0.19f, 1});
    label->setPosition({slot * (i % columns + 0.5f), size.height - slot * (1 + i / columns)});
    scene->addChild(label);
  }
  return scene;
}

void drawDemo(benchmark::State& state, bool tablet) {
  const TSSize size = tablet ? TSSizeMake(768, 1024) : TSSizeMake(320, 568);
  const int scale = 2;
  auto images = std::make_shared<TSAssetImageProvider>(TSAssetDirectory() / "GameAssets", tablet);
  TSImageProvider::setShared(images);
  TSTexture::clearCache();
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(size.width) * scale,
                                                       static_cast<int>(size.height) * scale, 32,
                                                       SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
  {
    // The enclosing block ends this renderer's life before SDL_DestroyRenderer frees the SDL
    // renderer it was given, along with that renderer's textures.
    TSSceneRenderer renderer(sdl, scale, images, std::make_shared<TSFontLibrary>());
    auto scene = makeScene(size, tablet ? 110.0f : 53.0f);
    renderer.drawScene(*scene);  // loads the textures and the text once
    for (auto _ : state) {
      renderer.drawScene(*scene);
      SDL_RenderPresent(sdl);
      renderer.endFrame();
      benchmark::ClobberMemory();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  }
  // The software renderer draws into the surface, so it is destroyed first.
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(target);
  TSImageProvider::setShared(nullptr);
  TSTexture::clearCache();
}

void BM_RenderDemoPhone(benchmark::State& state) {
  drawDemo(state, false);
}
void BM_RenderDemoTablet(benchmark::State& state) {
  drawDemo(state, true);
}

BENCHMARK(BM_RenderDemoPhone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderDemoTablet)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
