// Copies of one image with a tint multiplied in. Drawing a texture with colour modulation costs
// the software renderer several times a plain blend, so a tint that stays on screen is baked
// into a copy once and drawn unmodulated from then on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

/// The tinted copies of one image's pixels. Main thread only.
class TSTintedCopies {
 public:
  /// Copies of `pixels` (owned from now on; null for none).
  explicit TSTintedCopies(SDL_Surface* pixels = nullptr);
  ~TSTintedCopies();
  TSTintedCopies(TSTintedCopies&& other) noexcept;
  TSTintedCopies& operator=(TSTintedCopies&& other) noexcept;
  TSTintedCopies(const TSTintedCopies&) = delete;
  TSTintedCopies& operator=(const TSTintedCopies&) = delete;

  /// How a copy's pixels lie: 0 as in the image; or turned a quarter, kTurned plus
  /// kRowsDown when the image's rows run down the screen (not up) and kColumnsRight when its
  /// columns run right (not left).
  static constexpr int kTurned = 4;
  static constexpr int kRowsDown = 1;
  static constexpr int kColumnsRight = 2;

  /// The copy tinted with (red, green, blue), its opacity multiplied by `alpha` and laid out
  /// as `turn` says, to be drawn unmodulated. Made once it is asked for in two frames running,
  /// or twice in one frame (sprites fading together); null before that, for a tint that
  /// changes every frame (colour animations, a lone fade), or when the copies are at their
  /// limit: the caller then draws the image modulated.
  SDL_Texture* copy(SDL_Renderer* renderer, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha,
                    int turn, uint64_t frame);
  /// Forgets opaque copies not asked for in the last `frames` frames, and translucent copies
  /// and tints without a copy that were not asked for in the last frame. Call every frame.
  void release(uint64_t frame, uint64_t frames);
  /// Number of copies made and kept.
  size_t size() const;

  /// Channel c of a pixel tinted (or made translucent) by m, rounded as SDL's modulation
  /// rounds.
  static uint8_t tintChannel(uint8_t c, uint8_t m) { return static_cast<uint8_t>(c * m / 255); }

 private:
  struct Tint {
    SDL_Texture* texture = nullptr;
    uint64_t lastFrame = 0;
    int usesInLastFrame = 0;
  };
  SDL_Texture* make(SDL_Renderer* renderer, uint64_t key) const;
  void clear();

  SDL_Surface* pixels_ = nullptr;
  std::unordered_map<uint64_t, Tint> tints_;
  size_t opaque_ = 0;       // opaque copies made
  size_t translucent_ = 0;  // copies with an opacity baked in
};
