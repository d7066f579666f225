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

const TSImageTexture& TSImageCache::texture(const std::string& name) {
  if (auto loaded = textures_.find(name); loaded != textures_.end()) return loaded->second;
  TSImageTexture image;
  if (auto file = images_->imageFile(name, pixelsPerPoint_)) {
    image.texture = IMG_LoadTexture(renderer_, file->path.c_str());
    if (image.texture) {
      SDL_QueryTexture(image.texture, nullptr, nullptr, &image.pixelWidth, &image.pixelHeight);
      SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(image.texture, SDL_ScaleModeLinear);
    }
  }
  return textures_[name] = image;
}

void TSImageCache::loadAtlas() {
  for (const auto& name : images_->imageNamesInAtlas("GameAssets")) texture(name);
}
