// Translucent fills blended by our own loop.
#include "platform/sdl/translucent_fill.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// x / 255 rounded down, exact for every product of two bytes, without a division.
inline uint32_t div255(uint32_t x) {
  return (x + 1 + (x >> 8)) >> 8;
}

bool wholePixels(const SDL_FRect& box) {
  constexpr float kLimit = 1 << 24;  // beyond, a float no longer holds every whole number
  return box.x == std::floor(box.x) && box.y == std::floor(box.y) && box.w == std::floor(box.w) &&
         box.h == std::floor(box.h) && box.w >= 1 && box.h >= 1 && std::fabs(box.x) < kLimit &&
         std::fabs(box.y) < kLimit && box.w < kLimit && box.h < kLimit;
}

bool eightBitChannels(Uint32 format) {
  return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
}

}  // namespace

void TSBlendFillPixels(uint32_t* pixels, size_t count, SDL_Color color) {
  const uint32_t a = color.a, keep = 255 - a;
  // The colour premultiplied, each channel in its place; no channel's sum passes 255, so the
  // sums never carry into the next channel.
  const uint32_t add =
      a << 24 | div255(color.r * a) << 16 | div255(color.g * a) << 8 | div255(color.b * a);
  size_t i = 0;
#if defined(__SSE2__)
  // Four pixels at a time, each channel a 16-bit lane; x / 255 of a 16-bit x is
  // (x · 0x8081) >> 23, exactly.
  const __m128i zero = _mm_setzero_si128();
  const __m128i keepLanes = _mm_set1_epi16(static_cast<int16_t>(keep));
  const __m128i reciprocal = _mm_set1_epi16(static_cast<int16_t>(0x8081));
  const __m128i addLanes = _mm_set1_epi32(static_cast<int32_t>(add));
  for (; i + 4 <= count; i += 4) {
    auto* at = reinterpret_cast<__m128i*>(pixels + i);
    const __m128i p = _mm_loadu_si128(at);
    __m128i low = _mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), keepLanes);
    __m128i high = _mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), keepLanes);
    low = _mm_srli_epi16(_mm_mulhi_epu16(low, reciprocal), 7);
    high = _mm_srli_epi16(_mm_mulhi_epu16(high, reciprocal), 7);
    _mm_storeu_si128(at, _mm_add_epi32(_mm_packus_epi16(low, high), addLanes));
  }
#endif
  for (; i < count; ++i) {
    const uint32_t p = pixels[i];
    pixels[i] = (div255((p >> 24) * keep) << 24 | div255((p >> 16 & 0xFF) * keep) << 16 |
                 div255((p >> 8 & 0xFF) * keep) << 8 | div255((p & 0xFF) * keep)) +
                add;
  }
}

TSTranslucentFills::~TSTranslucentFills() {
  if (texture_) SDL_DestroyTexture(texture_);
}

bool TSTranslucentFills::fill(SDL_Renderer* renderer, Uint32 outputFormat, const SDL_FRect& box,
                              SDL_Color color) {
  if (SDL_Texture* target = SDL_GetRenderTarget(renderer)) {
    SDL_QueryTexture(target, &outputFormat, nullptr, nullptr, nullptr);
  }
  if (!eightBitChannels(outputFormat) || !wholePixels(box)) return false;
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  SDL_Rect view;
  SDL_RenderGetViewport(renderer, &view);
  float scaleX = 0, scaleY = 0;
  SDL_RenderGetScale(renderer, &scaleX, &scaleY);
  if (scaleX != 1 || scaleY != 1 || view.x != 0 || view.y != 0 || view.w != width ||
      view.h != height) {
    return false;
  }

  // The pixels the fill covers: inside the output and the clip.
  SDL_Rect rect{static_cast<int>(box.x), static_cast<int>(box.y), static_cast<int>(box.w),
                static_cast<int>(box.h)};
  SDL_Rect bound{0, 0, width, height};
  if (SDL_RenderIsClipEnabled(renderer)) {
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer, &clip);
    if (!SDL_IntersectRect(&bound, &clip, &bound)) return true;
  }
  if (!SDL_IntersectRect(&rect, &bound, &rect)) return true;  // nothing of it shows

  if (!texture_ || rect.w > textureWidth_ || rect.h > textureHeight_) {
    if (texture_) SDL_DestroyTexture(texture_);
    textureWidth_ = std::max(rect.w, textureWidth_);
    textureHeight_ = std::max(rect.h, textureHeight_);
    texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 textureWidth_, textureHeight_);
    if (!texture_) return false;
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  }
  // Grown only: clearing the new part on every larger fill would cost what the blend does.
  const size_t count = static_cast<size_t>(rect.w) * static_cast<size_t>(rect.h);
  if (pixels_.size() < count) pixels_.resize(count);
  const int pitch = rect.w * 4;
  if (SDL_RenderReadPixels(renderer, &rect, SDL_PIXELFORMAT_ARGB8888, pixels_.data(), pitch) != 0) {
    return false;
  }
  TSBlendFillPixels(pixels_.data(), count, color);
  const SDL_Rect part{0, 0, rect.w, rect.h};
  if (SDL_UpdateTexture(texture_, &part, pixels_.data(), pitch) != 0) return false;
  SDL_RenderCopy(renderer, texture_, &part, &rect);
  return true;
}
