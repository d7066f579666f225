// Rendered lines of text as textures, cached by text, font and pixel size.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/sdl/font_library.h"

struct SDL_Renderer;
struct SDL_Texture;

/// One line of text drawn white (the renderer tints it with the label's colour).
struct TSTextTexture {
  SDL_Texture* texture = nullptr;  ///< null for empty text or a missing font
  int pixelWidth = 0;
  int pixelHeight = 0;
  int ascent = 0;  ///< pixels from the top of the texture to the baseline
};

/// Text textures; entries not drawn for a while are released. Main thread only.
class TSTextCache {
 public:
  TSTextCache(SDL_Renderer* renderer, std::shared_ptr<TSFontLibrary> fonts);
  ~TSTextCache();
  TSTextCache(const TSTextCache&) = delete;
  TSTextCache& operator=(const TSTextCache&) = delete;

  /// The texture of a line of text at a pixel size (made on first use).
  const TSTextTexture& line(const std::string& text, const std::string& fontName, int pixelSize);
  /// Marks the end of a frame; releases entries unused for about two seconds of frames.
  void endFrame();
  /// Number of cached lines.
  size_t size() const { return entries_.size(); }
  TSFontLibrary& fonts() { return *fonts_; }

 private:
  struct Entry {
    TSTextTexture text;
    uint64_t lastUsedFrame = 0;
  };
  SDL_Renderer* renderer_;
  std::shared_ptr<TSFontLibrary> fonts_;
  std::map<std::tuple<std::string, std::string, int>, Entry> entries_;
  uint64_t frame_ = 0;
};
