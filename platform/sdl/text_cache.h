// Rendered lines of text as textures, cached by text, font and pixel size.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/sdl/font_library.h"
#include "platform/sdl/tinted_copies.h"

#include <SDL_pixels.h>

struct SDL_Renderer;
struct SDL_Texture;

/// One line of text drawn white (the renderer tints it with the label's colour).
struct TSTextTexture {
  SDL_Texture* texture = nullptr;  ///< null for empty text or a missing font
  int pixelWidth = 0;
  int pixelHeight = 0;
  int ascent = 0;         ///< pixels from the top of the texture to the baseline
  TSTintedCopies tinted;  ///< the line in steady colours
};

/// Text textures; entries not drawn for a while are released. Main thread only.
class TSTextCache {
 public:
  TSTextCache(SDL_Renderer* renderer, std::shared_ptr<TSFontLibrary> fonts);
  ~TSTextCache();
  TSTextCache(const TSTextCache&) = delete;
  TSTextCache& operator=(const TSTextCache&) = delete;

  /// The texture of a line of text at a pixel size (made on first use).
  TSTextTexture& line(const std::string& text, const std::string& fontName, int pixelSize);
  /// The texture to draw a line in a colour (0 to 255 a channel, alpha included): a coloured
  /// copy, drawn unmodulated, when one is worth making; else null (draw `texture` modulated).
  SDL_Texture* tintedTexture(TSTextTexture& line, SDL_Color color) {
    return line.tinted.copy(renderer_, color.r, color.g, color.b, color.a, 0, frame_);
  }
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
  // Looked up by views, so drawing a cached line copies no strings.
  using Key = std::tuple<std::string, std::string, int>;
  using KeyView = std::tuple<std::string_view, std::string_view, int>;
  struct KeyLess {
    using is_transparent = void;
    static KeyView view(const Key& k) { return {std::get<0>(k), std::get<1>(k), std::get<2>(k)}; }
    static const KeyView& view(const KeyView& k) { return k; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return view(a) < view(b);
    }
  };
  std::map<Key, Entry, KeyLess> entries_;
  uint64_t frame_ = 0;
};
