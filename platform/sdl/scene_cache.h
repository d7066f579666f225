// Software drawing of a scene keeps its last frame in a texture and redraws only the pixels that
// changed. Each frame the scene's draws are first listed as commands; a command's pixels depend
// only on what it draws and where, so a pixel that no changed command touches (before or now)
// is the same as in the last frame. Those regions are cleared and redrawn, clipped to them, and
// the kept frame is copied to the target.
#pragma once

#include <SDL_pixels.h>
#include <SDL_rect.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/geometry.h"

struct SDL_Renderer;
struct SDL_Texture;

/// One draw of the scene renderer, as it reaches SDL.
struct TSDrawCommand {
  enum Kind : uint8_t {
    Copy,          ///< texture modulated by `tint`, over `box`
    CopyAsIs,      ///< texture over `box`, its modulation left as it is
    CopyHalfTurn,  ///< texture modulated by `tint`, turned half a turn, over `box`
    Geometry,      ///< texture (or none) over the quad `corners`, vertices coloured `tint`
    Fill,          ///< `box` filled with `tint`, blended
  };
  Kind kind = Fill;
  SDL_Texture* texture = nullptr;
  std::string source;  ///< what the texture shows (image or text, and its baked tint)
  SDL_Color tint{255, 255, 255, 255};
  SDL_FRect box{};
  TSPoint corners[4];
  int textureWidth = 0;
  int textureHeight = 0;

  /// Same texture, contents and placement: the same pixels.
  bool sameDrawing(const TSDrawCommand& other) const;
  /// The pixels it may touch.
  SDL_Rect bounds() const;
  /// Drawn clipped, it gives the same pixels inside the clip as unclipped: fills and copies one
  /// texel a pixel. A stretched or turned image samples from where its clipped part starts.
  bool exactWhenClipped() const;
};

/// The pixels of `view` to redraw when `now` follows `before`, as disjoint rectangles. Equal
/// commands of the two lists are paired in order; wherever an unpaired one draws, before or
/// now, is redrawn, grown until no stretched or turned draw crosses an edge. A pixel outside
/// is covered by the same draws in the same order in both frames. Empty when nothing changed.
std::vector<SDL_Rect> TSChangedRegions(const std::vector<TSDrawCommand>& before,
                                       const std::vector<TSDrawCommand>& now, SDL_Rect view);

/// The kept frame of one scene in a target texture of the renderer's size.
class TSSceneCache {
 public:
  TSSceneCache() = default;
  ~TSSceneCache();
  TSSceneCache(const TSSceneCache&) = delete;
  TSSceneCache& operator=(const TSSceneCache&) = delete;

  /// True when the renderer draws straight to its whole output, one pixel a pixel, so a kept
  /// frame copied over it gives what drawing into it would.
  static bool fits(SDL_Renderer* renderer);
  /// Draws a frame on `background` whose commands are `commands`, `run` making each draw.
  void draw(SDL_Renderer* renderer, SDL_Color background, std::vector<TSDrawCommand>& commands,
            const std::function<void(const TSDrawCommand&)>& run);
  /// Forgets the kept frame: the next one is drawn whole.
  void forget() { valid_ = false; }
  /// The number of pixels the last frame drew again (for the benchmarks' counters).
  int64_t redrawnPixels() const { return redrawnPixels_; }

 private:
  SDL_Texture* texture_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  bool valid_ = false;
  SDL_Color background_{};
  std::vector<TSDrawCommand> previous_;
  int64_t redrawnPixels_ = 0;
};
