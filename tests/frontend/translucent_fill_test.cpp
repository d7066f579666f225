// Our translucent fill gives the very bytes of SDL's own blended fill: every destination byte
// under every alpha, and through a renderer whatever the box, the clip, the target and its format.
#include "platform/sdl/translucent_fill.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A pixel whose four channels run through every byte as x does, each in its own order.
uint32_t rampPixel(int x) {
  const auto v = static_cast<uint32_t>(x);
  return ((v * 13) & 0xFF) << 24 | v << 16 | (255 - v) << 8 | ((v * 7 + 3) & 0xFF);
}

struct Canvas {
  Canvas(Uint32 format, int width, int height)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format)),
        sdl(SDL_CreateSoftwareRenderer(surface)) {
    for (int y = 0; y < height; ++y) {
      auto* row =
          reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
      for (int x = 0; x < width; ++x) row[x] = rampPixel((x + 3 * y) & 0xFF);
    }
  }
  ~Canvas() {
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  void sdlFill(const SDL_FRect& box, SDL_Color c) {
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(sdl, &box);
  }
  std::vector<uint32_t> pixels() {
    SDL_RenderPresent(sdl);
    std::vector<uint32_t> out;
    for (int y = 0; y < surface->h; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(
          static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
      out.insert(out.end(), row, row + surface->w);
    }
    return out;
  }

  SDL_Surface* surface;
  SDL_Renderer* sdl;
};

constexpr SDL_Color kColors[] = {{0, 0, 0, 0}, {255, 255, 255, 0}, {200, 90, 17, 0}};

TEST(TranslucentFill, BlendsEveryByteUnderEveryAlphaAsSDLDoes) {
  for (SDL_Color color : kColors) {
    // Row y is filled at alpha y + 1 over the ramp of every byte: by SDL, by our blend of whole
    // rows (many pixels at a time) and of one pixel after the other.
    Canvas sdl(SDL_PIXELFORMAT_ARGB8888, 256, 254);
    std::vector<uint32_t> rows = sdl.pixels();
    std::vector<uint32_t> single = rows;
    for (int y = 0; y < 254; ++y) {
      color.a = static_cast<Uint8>(y + 1);
      sdl.sdlFill({0, static_cast<float>(y), 256, 1}, color);
      const size_t start = static_cast<size_t>(y) * 256;
      TSBlendFillPixels(&rows[start], 256, color);
      for (size_t x = 0; x < 256; ++x) TSBlendFillPixels(&single[start + x], 1, color);
    }
    const std::vector<uint32_t> theirs = sdl.pixels();
    for (size_t i = 0; i < theirs.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "pixel " << i % 256 << ", alpha " << i / 256 + 1
                                      << ", colour " << int{color.r});
      ASSERT_EQ(rows[i], theirs[i]);
      ASSERT_EQ(single[i], theirs[i]);
    }
  }
}

TEST(TranslucentFill, DrawsWhatSDLsFillDrawsWhereverTheBoxAndClipAre) {
  const struct {
    const char* what;
    SDL_FRect box;
    bool clipped;
    bool ownPath;  // drawn by our fill (else it declines and SDL's own fill is drawn)
  } cases[] = {
      {"inside", {10, 20, 100, 40}, false, true},
      {"over the left and top edges", {-30, -5, 80, 60}, false, true},
      {"over the right and bottom edges", {150, 90, 200, 200}, false, true},
      {"wholly outside", {300, 10, 20, 20}, false, true},
      {"across the clip", {0, 0, 200, 120}, true, true},
      {"outside the clip", {150, 0, 40, 20}, true, true},
      {"on a fraction of a pixel", {10.5f, 20.25f, 99.5f, 40}, false, false},
  };
  const SDL_Rect clip{40, 30, 60, 50};
  const SDL_Color color{30, 160, 220, 40};
  for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
    for (const bool intoTexture : {false, true}) {
      for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SCOPED_TRACE(intoTexture ? "into a target texture" : SDL_GetPixelFormatName(format));
        Canvas theirs(format, 200, 120), ours(format, 200, 120);
        TSTranslucentFills fills;
        SDL_Texture* targets[2] = {};
        Canvas* both[2] = {&theirs, &ours};
        for (int i = 0; i < 2; ++i) {
          SDL_Renderer* r = both[i]->sdl;
          if (intoTexture) {
            // The texture starts as the surface's pixels, and is copied back over them after.
            targets[i] =
                SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 200, 120);
            SDL_Texture* start = SDL_CreateTextureFromSurface(r, both[i]->surface);
            SDL_SetTextureBlendMode(start, SDL_BLENDMODE_NONE);
            SDL_SetRenderTarget(r, targets[i]);
            SDL_RenderCopy(r, start, nullptr, nullptr);
            SDL_DestroyTexture(start);
          }
          if (c.clipped) SDL_RenderSetClipRect(r, &clip);
        }
        theirs.sdlFill(c.box, color);
        EXPECT_EQ(fills.fill(ours.sdl, format, c.box, color), c.ownPath);
        if (!c.ownPath) ours.sdlFill(c.box, color);
        for (int i = 0; i < 2; ++i) {
          SDL_Renderer* r = both[i]->sdl;
          SDL_RenderSetClipRect(r, nullptr);
          if (!intoTexture) continue;
          SDL_SetRenderTarget(r, nullptr);
          SDL_SetTextureBlendMode(targets[i], SDL_BLENDMODE_NONE);
          SDL_RenderCopy(r, targets[i], nullptr, nullptr);
          SDL_DestroyTexture(targets[i]);
        }
        EXPECT_EQ(ours.pixels(), theirs.pixels());
      }
    }
  }
}

// A format whose channels are not bytes keeps SDL's own fill: a round trip through 8-bit
// channels would round differently.
TEST(TranslucentFill, DeclinesAnOutputOfAnotherFormat) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 16, SDL_PIXELFORMAT_RGB565);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  SDL_FillRect(surface, nullptr, 0x1234);
  TSTranslucentFills fills;
  EXPECT_FALSE(fills.fill(sdl, SDL_PIXELFORMAT_RGB565, {0, 0, 8, 8}, {1, 2, 3, 40}));
  EXPECT_FALSE(fills.fill(sdl, SDL_PIXELFORMAT_UNKNOWN, {0, 0, 8, 8}, {1, 2, 3, 40}));
  SDL_RenderPresent(sdl);
  EXPECT_EQ(static_cast<const uint16_t*>(surface->pixels)[0], 0x1234);
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
}

}  // namespace
