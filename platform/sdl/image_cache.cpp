// Textures of the named images of GameAssets, loaded once through SDL2_image.
#include "platform/sdl/image_cache.h"

#include <SDL.h>
#include <SDL_image.h>

TSImageCache::TSImageCache(SDL_Renderer* renderer, std::shared_ptr<TSAssetImageProvider> images,
                           int pixelsPerPoint)
    : renderer_(renderer), images_(std::move(images)), pixelsPerPoint_(pixelsPerPoint) {}

TSImageCache::~TSImageCache() {
  for (auto& [name, image] : textures_) {
    if (image.texture) SDL_DestroyTexture(image.texture);
  }
}

namespace {

// Tints this long out of use are forgotten (about two seconds at 60 frames per second).
constexpr uint64_t kUnusedTintFrames = 120;

// The pixels of a PNG in the renderer's own layout, ARGB8888; null when unreadable.
SDL_Surface* loadPixels(const std::filesystem::path& file) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return nullptr;
  SDL_Surface* pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  return pixels;
}

}  // namespace

TSImageTexture& TSImageCache::texture(const std::string& name) {
  if (auto loaded = textures_.find(name); loaded != textures_.end()) return loaded->second;
  TSImageTexture image;
  if (auto file = images_->imageFile(name, pixelsPerPoint_)) {
    if (SDL_Surface* pixels = loadPixels(file->path)) {
      image.texture = SDL_CreateTextureFromSurface(renderer_, pixels);
      image.tinted = TSTintedCopies(pixels);
    }
    if (image.texture) {
      SDL_QueryTexture(image.texture, nullptr, nullptr, &image.pixelWidth, &image.pixelHeight);
      SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(image.texture, SDL_ScaleModeLinear);
    }
  }
  return textures_.emplace(name, std::move(image)).first->second;
}

void TSImageCache::endFrame() {
  ++frame_;
  for (auto& [name, image] : textures_) image.tinted.release(frame_, kUnusedTintFrames);
}

void TSImageCache::loadAtlas() {
  for (const auto& name : images_->imageNamesInAtlas("GameAssets")) texture(name);
}
