// Copies of one image with a tint multiplied in.
#include "platform/sdl/tinted_copies.h"

#include <SDL.h>

#include <utility>

namespace {

// Enough for every steady tint of an image on screen at once (nine orb colours, some turned);
// past it a tint is drawn modulated rather than held in memory.
constexpr size_t kMaxOpaqueCopies = 16;
// Fades change every frame, so their copies live one frame; a few groups may fade at once.
constexpr size_t kMaxTranslucentCopies = 8;

uint64_t packed(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha, int turn) {
  return static_cast<uint64_t>(turn) << 32 | uint64_t{alpha} << 24 | uint64_t{red} << 16 |
         uint64_t{green} << 8 | blue;
}

uint8_t alphaOf(uint64_t key) {
  return key >> 24 & 0xff;
}

}  // namespace

TSTintedCopies::TSTintedCopies(SDL_Surface* pixels) : pixels_(pixels) {
  if (pixels_ && pixels_->format->format != SDL_PIXELFORMAT_ARGB8888) {
    pixels_ = SDL_ConvertSurfaceFormat(pixels, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(pixels);
  }
}

TSTintedCopies::~TSTintedCopies() {
  clear();
}

TSTintedCopies::TSTintedCopies(TSTintedCopies&& other) noexcept
    : pixels_(std::exchange(other.pixels_, nullptr)),
      tints_(std::move(other.tints_)),
      opaque_(std::exchange(other.opaque_, 0)),
      translucent_(std::exchange(other.translucent_, 0)) {
  other.tints_.clear();
}

TSTintedCopies& TSTintedCopies::operator=(TSTintedCopies&& other) noexcept {
  if (this != &other) {
    clear();
    pixels_ = std::exchange(other.pixels_, nullptr);
    tints_ = std::move(other.tints_);
    other.tints_.clear();
    opaque_ = std::exchange(other.opaque_, 0);
    translucent_ = std::exchange(other.translucent_, 0);
  }
  return *this;
}

void TSTintedCopies::clear() {
  for (auto& [key, tint] : tints_) {
    if (tint.texture) SDL_DestroyTexture(tint.texture);
  }
  tints_.clear();
  opaque_ = 0;
  translucent_ = 0;
  if (pixels_) SDL_FreeSurface(pixels_);
  pixels_ = nullptr;
}

SDL_Texture* TSTintedCopies::copy(SDL_Renderer* renderer, uint8_t red, uint8_t green, uint8_t blue,
                                  uint8_t alpha, int turn, uint64_t frame) {
  // The original draws an opaque, white, unturned sprite unmodulated already.
  if (!pixels_ || ((red & green & blue & alpha) == 255 && turn == 0)) return nullptr;
  auto [entry, isNew] = tints_.try_emplace(packed(red, green, blue, alpha, turn));
  Tint& tint = entry->second;
  // A tint drawn in two frames running is steady; an animated one changes every frame.
  const bool steady = !isNew && tint.lastFrame + 1 == frame;
  tint.usesInLastFrame = !isNew && tint.lastFrame == frame ? tint.usesInLastFrame + 1 : 1;
  tint.lastFrame = frame;
  if (tint.texture || !(steady || tint.usesInLastFrame >= 2)) return tint.texture;
  size_t& made = alpha == 255 ? opaque_ : translucent_;
  if (made < (alpha == 255 ? kMaxOpaqueCopies : kMaxTranslucentCopies)) {
    tint.texture = make(renderer, entry->first);
    if (tint.texture) ++made;
  }
  return tint.texture;
}

SDL_Texture* TSTintedCopies::make(SDL_Renderer* renderer, uint64_t key) const {
  const int turn = static_cast<int>(key >> 32);
  const bool turned = (turn & kTurned) != 0;
  const int w = turned ? pixels_->h : pixels_->w;
  const int h = turned ? pixels_->w : pixels_->h;
  SDL_Surface* tinted = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!tinted) return nullptr;
  const uint8_t mr = key >> 16 & 0xff;
  const uint8_t mg = key >> 8 & 0xff;
  const uint8_t mb = key & 0xff;
  const uint8_t ma = alphaOf(key);
  // The source pixel of copy pixel (x, y): a turned copy's rows are the image's columns.
  auto source = [&](int x, int y) {
    int sx = x;
    int sy = y;
    if (turned) {
      sx = (turn & kRowsDown) ? y : pixels_->w - 1 - y;
      sy = (turn & kColumnsRight) ? x : pixels_->h - 1 - x;
    }
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels_->pixels) +
                                             std::ptrdiff_t{sy} * pixels_->pitch)[sx];
  };
  for (int y = 0; y < h; ++y) {
    auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(tinted->pixels) +
                                           std::ptrdiff_t{y} * tinted->pitch);
    for (int x = 0; x < w; ++x) {
      const uint32_t p = source(x, y);
      to[x] = uint32_t{tintChannel(p >> 24, ma)} << 24 |
              uint32_t{tintChannel(p >> 16 & 0xff, mr)} << 16 |
              uint32_t{tintChannel(p >> 8 & 0xff, mg)} << 8 | tintChannel(p & 0xff, mb);
    }
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, tinted);
  SDL_FreeSurface(tinted);
  if (texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  }
  return texture;
}

void TSTintedCopies::release(uint64_t frame, uint64_t frames) {
  for (auto it = tints_.begin(); it != tints_.end();) {
    // Tints without a copy matter only while they may still turn steady, fades only while
    // they last.
    const bool opaqueCopy = it->second.texture && alphaOf(it->first) == 255;
    if (frame - it->second.lastFrame > (opaqueCopy ? frames : 1)) {
      if (it->second.texture) {
        SDL_DestroyTexture(it->second.texture);
        --(opaqueCopy ? opaque_ : translucent_);
      }
      it = tints_.erase(it);
    } else {
      ++it;
    }
  }
}

size_t TSTintedCopies::size() const {
  return opaque_ + translucent_;
}
