// The scene's kept frame and the region a new frame changes.
#include "platform/sdl/scene_cache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace {

SDL_Rect unite(SDL_Rect a, SDL_Rect b) {
  if (SDL_RectEmpty(&a)) return b;
  if (SDL_RectEmpty(&b)) return a;
  SDL_Rect both;
  SDL_UnionRect(&a, &b, &both);
  return both;
}

bool samePoint(TSPoint a, TSPoint b) {
  return a.x == b.x && a.y == b.y;
}

bool sameColor(SDL_Color a, SDL_Color b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Contained whole: a draw inside the region is redrawn whole, whatever its kind.
bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

}  // namespace

bool TSDrawCommand::sameDrawing(const TSDrawCommand& other) const {
  if (kind != other.kind || texture != other.texture || source != other.source ||
      !sameColor(tint, other.tint) || textureWidth != other.textureWidth ||
      textureHeight != other.textureHeight) {
    return false;
  }
  if (kind == Geometry) {
    return std::equal(std::begin(corners), std::end(corners), std::begin(other.corners), samePoint);
  }
  return box.x == other.box.x && box.y == other.box.y && box.w == other.box.w &&
         box.h == other.box.h;
}

SDL_Rect TSDrawCommand::bounds() const {
  float left = box.x, top = box.y, right = box.x + box.w, bottom = box.y + box.h;
  if (kind == Geometry) {
    left = right = corners[0].x;
    top = bottom = corners[0].y;
    for (const TSPoint& p : corners) {
      left = std::min(left, p.x);
      right = std::max(right, p.x);
      top = std::min(top, p.y);
      bottom = std::max(bottom, p.y);
    }
  }
  // A pixel of margin on each side covers how SDL rounds the edges.
  const int x0 = static_cast<int>(std::floor(left)) - 1;
  const int y0 = static_cast<int>(std::floor(top)) - 1;
  const int x1 = static_cast<int>(std::ceil(right)) + 1;
  const int y1 = static_cast<int>(std::ceil(bottom)) + 1;
  return {x0, y0, x1 - x0, y1 - y0};
}

bool TSDrawCommand::exactWhenClipped() const {
  switch (kind) {
    case Fill:
      return true;
    case Copy:
    case CopyAsIs:
      // SDL's software renderer copies texel for pixel when the whole sizes match.
      return static_cast<int>(box.w) == textureWidth && static_cast<int>(box.h) == textureHeight;
    default:
      return false;
  }
}

namespace {

// Adds a rectangle to disjoint ones, merging it with every one it overlaps.
void addRegion(std::vector<SDL_Rect>& regions, SDL_Rect rect) {
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < regions.size(); ++i) {
      if (!SDL_HasIntersection(&regions[i], &rect)) continue;
      rect = unite(rect, regions[i]);
      regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(i));
      merged = true;
      break;
    }
  }
  regions.push_back(rect);
}

}  // namespace

std::vector<SDL_Rect> TSChangedRegions(const std::vector<TSDrawCommand>& before,
                                       const std::vector<TSDrawCommand>& now, SDL_Rect view) {
  std::vector<SDL_Rect> regions;
  // Pairs equal draws in order, the two lists side by side; a draw left without a partner
  // changed. A draw that comes or goes resynchronises the walk within a few places, so the
  // draws after it are not all taken for changed.
  constexpr size_t kLookAhead = 8;
  auto changed = [&](const TSDrawCommand& command) { addRegion(regions, command.bounds()); };
  size_t i = 0, j = 0;
  while (i < before.size() && j < now.size()) {
    if (before[i].sameDrawing(now[j])) {
      ++i, ++j;
      continue;
    }
    size_t gone = 0, come = 0;
    for (size_t k = 1; k <= kLookAhead && !gone && !come; ++k) {
      if (i + k < before.size() && before[i + k].sameDrawing(now[j])) gone = k;
      if (!gone && j + k < now.size() && now[j + k].sameDrawing(before[i])) come = k;
    }
    if (gone) {
      for (; gone > 0; --gone) changed(before[i++]);
    } else if (come) {
      for (; come > 0; --come) changed(now[j++]);
    } else {
      changed(before[i++]);
      changed(now[j++]);
    }
  }
  for (; i < before.size(); ++i) changed(before[i]);
  for (; j < now.size(); ++j) changed(now[j]);
  // A draw that is not exact when clipped is redrawn whole: a region it crosses grows over it.
  for (bool grew = !regions.empty(); grew;) {
    grew = false;
    for (const TSDrawCommand& command : now) {
      if (command.exactWhenClipped()) continue;
      const SDL_Rect bounds = command.bounds();
      for (const SDL_Rect& region : regions) {
        if (!SDL_HasIntersection(&bounds, &region) || contains(region, bounds)) continue;
        addRegion(regions, bounds);
        grew = true;
        break;
      }
    }
  }
  std::vector<SDL_Rect> visible;
  for (const SDL_Rect& region : regions) {
    SDL_Rect part;
    if (SDL_IntersectRect(&region, &view, &part)) visible.push_back(part);
  }
  return visible;
}

TSSceneCache::~TSSceneCache() {
  if (texture_) SDL_DestroyTexture(texture_);
}

bool TSSceneCache::fits(SDL_Renderer* renderer) {
  if (SDL_GetRenderTarget(renderer)) return false;
  float scaleX = 0, scaleY = 0;
  SDL_RenderGetScale(renderer, &scaleX, &scaleY);
  int outputW = 0, outputH = 0;
  SDL_GetRendererOutputSize(renderer, &outputW, &outputH);
  SDL_Rect view;
  SDL_RenderGetViewport(renderer, &view);
  return scaleX == 1 && scaleY == 1 && view.x == 0 && view.y == 0 && view.w == outputW &&
         view.h == outputH && !SDL_RenderIsClipEnabled(renderer);
}

void TSSceneCache::draw(SDL_Renderer* renderer, SDL_Color background,
                        std::vector<TSDrawCommand>& commands,
                        const std::function<void(const TSDrawCommand&)>& run) {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  if (!texture_ || width != width_ || height != height_) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                 width, height);
    width_ = width;
    height_ = height;
    valid_ = false;
  }
  const SDL_Rect view{0, 0, width, height};
  if (!texture_ || SDL_SetRenderTarget(renderer, texture_) != 0) {
    // No texture to keep the frame in: the frame is drawn whole, straight to the target.
    SDL_SetRenderDrawColor(renderer, background.r, background.g, background.b, 255);
    SDL_RenderClear(renderer);
    for (const TSDrawCommand& command : commands) run(command);
    valid_ = false;
    redrawnPixels_ = width * height;
    return;
  }
  const std::vector<SDL_Rect> regions = valid_ && sameColor(background, background_)
                                            ? TSChangedRegions(previous_, commands, view)
                                            : std::vector<SDL_Rect>{view};
  redrawnPixels_ = 0;
  for (const SDL_Rect& region : regions) {
    redrawnPixels_ += region.w * region.h;
    SDL_RenderSetClipRect(renderer, &region);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, background.r, background.g, background.b, 255);
    SDL_RenderFillRect(renderer, &region);
    for (const TSDrawCommand& command : commands) {
      const SDL_Rect bounds = command.bounds();
      if (SDL_HasIntersection(&bounds, &region)) run(command);
    }
  }
  SDL_RenderSetClipRect(renderer, nullptr);
  SDL_SetRenderTarget(renderer, nullptr);
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(renderer, texture_, nullptr, nullptr);
  valid_ = true;
  background_ = background;
  std::swap(previous_, commands);
}
