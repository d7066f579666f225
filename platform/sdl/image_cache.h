// Textures of the named images of GameAssets, loaded once through SDL2_image.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/assets/asset_image_provider.h"
#include "platform/sdl/tinted_copies.h"

#include <SDL_pixels.h>

struct SDL_Renderer;
struct SDL_Texture;

/// One loaded image.
struct TSImageTexture {
  SDL_Texture* texture = nullptr;  ///< null when the image could not be loaded
  int pixelWidth = 0;
  int pixelHeight = 0;
  TSTintedCopies tinted;  ///< the image with steady tints baked in
};

/// The renderer's textures by image name, at the display's scale. Main thread only.
class TSImageCache {
 public:
  TSImageCache(SDL_Renderer* renderer, std::shared_ptr<TSAssetImageProvider> images,
               int pixelsPerPoint);
  ~TSImageCache();
  TSImageCache(const TSImageCache&) = delete;
  TSImageCache& operator=(const TSImageCache&) = delete;

  /// The texture of an image (loaded on first use); a missing image gives a null texture.
  TSImageTexture& texture(const std::string& name);
  /// The texture to draw an image with a tint (0 to 255 a channel, alpha included), laid out
  /// as `turn` says (TSTintedCopies): a baked copy, drawn unmodulated, when one is worth
  /// making; else null (draw `texture` modulated and placed as the quad says).
  SDL_Texture* tintedTexture(TSImageTexture& image, SDL_Color tint, int turn) {
    return image.tinted.copy(renderer_, tint.r, tint.g, tint.b, tint.a, turn, frame_);
  }
  /// Marks the end of a frame; forgets the tints no longer drawn.
  void endFrame();
  /// Loads every image of the atlas "GameAssets" now (after its background preload), so no
  /// frame stalls on first use.
  void loadAtlas();
  const TSAssetImageProvider& images() const { return *images_; }

 private:
  SDL_Renderer* renderer_;
  std::shared_ptr<TSAssetImageProvider> images_;
  int pixelsPerPoint_;
  std::map<std::string, TSImageTexture, std::less<>> textures_;
  uint64_t frame_ = 0;
};
