// SDL's software renderer drawing scenes into a surface of its own, as the game draws with
// --software: for the tests and benchmarks that look at or time the pixels of a frame.
#pragma once

#include <SDL.h>

#include <memory>

#include "engine/geometry.h"
#include "engine/scene.h"
#include "platform/assets/asset_image_provider.h"
#include "platform/sdl/font_library.h"
#include "platform/sdl/scene_renderer.h"

struct TSSoftwareCanvas {
  /// A surface of `points` at `scale` pixels per point; `cached` turns the scene cache on.
  TSSoftwareCanvas(TSSize points, int scale, std::shared_ptr<TSAssetImageProvider> images,
                   bool cached)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(points.width) * scale,
                                               static_cast<int>(points.height) * scale, 32,
                                               SDL_PIXELFORMAT_ARGB8888)),
        sdl(SDL_CreateSoftwareRenderer(surface)),
        renderer(std::make_unique<TSSceneRenderer>(sdl, scale, std::move(images),
                                                   std::make_shared<TSFontLibrary>())) {
    renderer->setCachesScenes(cached);
    renderer->setOutputFormat(surface->format->format);
  }
  TSSoftwareCanvas(const TSSoftwareCanvas&) = delete;
  TSSoftwareCanvas& operator=(const TSSoftwareCanvas&) = delete;
  ~TSSoftwareCanvas() {
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }

  /// One frame: the scene drawn, presented and the frame ended.
  void draw(const TSScene& scene) {
    renderer->drawScene(scene);
    SDL_RenderPresent(sdl);
    renderer->endFrame();
  }

  SDL_Surface* surface;
  SDL_Renderer* sdl;
  std::unique_ptr<TSSceneRenderer> renderer;
};
