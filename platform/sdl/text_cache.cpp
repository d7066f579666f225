// Rendered lines of text as textures, cached by text, font and pixel size.
#include "platform/sdl/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace {

// About two seconds at 60 frames per second.
constexpr uint64_t kUnusedFramesBeforeRelease = 120;

}  // namespace

TSTextCache::TSTextCache(SDL_Renderer* renderer, std::shared_ptr<TSFontLibrary> fonts)
    : renderer_(renderer), fonts_(std::move(fonts)) {}

// The raw textures need freeing by hand; the tinted copies free theirs when the entries go. The
// renderer must still exist, because destroying it frees its textures too.
TSTextCache::~TSTextCache() {
  for (auto& [key, entry] : entries_) {
    if (entry.text.texture) SDL_DestroyTexture(entry.text.texture);
  }
}

// Returns a reference into the map, whose nodes never move, so it holds until endFrame erases that
// entry. Failures are stored as well, with a null texture, and so aren't retried on each call.
TSTextTexture& TSTextCache::line(const std::string& text, const std::string& fontName,
                                 int pixelSize) {
  if (auto cached = entries_.find(KeyView(text, fontName, pixelSize)); cached != entries_.end()) {
    cached->second.lastUsedFrame = frame_;
    return cached->second.text;
  }
  Entry entry;
  entry.lastUsedFrame = frame_;
  TTF_Font* font = text.empty() ? nullptr : fonts_->font(fontName, pixelSize);
  if (font) {
    entry.text.ascent = TTF_FontAscent(font);
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (surface) {
      entry.text.texture = SDL_CreateTextureFromSurface(renderer_, surface);
      entry.text.pixelWidth = surface->w;
      entry.text.pixelHeight = surface->h;
      // TSTintedCopies takes ownership of the surface and may free it while converting, so the
      // texture and size are taken first and nothing frees it here.
      entry.text.tinted = TSTintedCopies(surface);  // white, ARGB8888
      if (entry.text.texture) {
        SDL_SetTextureBlendMode(entry.text.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.text.texture, SDL_ScaleModeLinear);
      }
    }
  }
  return entries_.emplace(Key(text, fontName, pixelSize), std::move(entry)).first->second.text;
}

void TSTextCache::endFrame() {
  ++frame_;
  for (auto& [key, entry] : entries_) entry.text.tinted.release(frame_, kUnusedFramesBeforeRelease);
  // Lines are swept on every 60th frame only, so one goes after 121 to 180 unused frames.
  if (frame_ % 60 != 0) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame_ - it->second.lastUsedFrame > kUnusedFramesBeforeRelease) {
      if (it->second.text.texture) SDL_DestroyTexture(it->second.text.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}
