// Translucent fills for software drawing. SDL's software renderer blends a fill one pixel at a
// time through its generic per-format code, several times the work of a plain loop; a fill of
// whole pixels onto 8-bit channels is instead read back, blended here the way SDL blends it (the
// same bytes) and copied back unblended.
#pragma once

#include <SDL_pixels.h>
#include <SDL_rect.h>

#include <cstddef>
#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

/// `color` (straight alpha) blended over `count` ARGB8888 pixels as SDL's blended fill does it:
/// each channel becomes d·(255−a)/255 + c·a/255, each product divided by 255 rounding down.
void TSBlendFillPixels(uint32_t* pixels, size_t count, SDL_Color color);

/// Draws translucent fills of a software renderer through TSBlendFillPixels.
class TSTranslucentFills {
 public:
  TSTranslucentFills() = default;
  ~TSTranslucentFills();
  TSTranslucentFills(const TSTranslucentFills&) = delete;
  TSTranslucentFills& operator=(const TSTranslucentFills&) = delete;

  /// Fills `box` with `color`, blended, into the renderer's current target whose pixels are of
  /// `outputFormat` (its window's or surface's; a target texture's own is asked). False, having
  /// drawn nothing, where only SDL's own fill gives its pixels: a box not on whole pixels, a
  /// scaled or moved viewport, a format other than 32-bit RGB.
  bool fill(SDL_Renderer* renderer, Uint32 outputFormat, const SDL_FRect& box, SDL_Color color);

 private:
  SDL_Texture* texture_ = nullptr;  ///< streaming, at least as large as the last fill
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  std::vector<uint32_t> pixels_;
};
