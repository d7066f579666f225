// Fonts by the names the game uses, opened with SDL2_ttf; font_lookup*.cpp find their files.
#include "platform/sdl/font_library.h"

#include <SDL_ttf.h>

#include <cstdio>

TSFontLibrary::~TSFontLibrary() {
  if (TTF_WasInit()) {
    for (auto& [key, font] : fonts_) {
      if (font) TTF_CloseFont(font);
    }
  }
  releaseLookup();
}

std::string TSFontLibrary::patternForFont(const std::string& fontName) {
  if (fontName == "HelveticaNeue-UltraLight") return "Lato:style=Thin";
  if (fontName == "HelveticaNeue-Medium") return "Lato:style=Medium";
  if (fontName == "HelveticaNeue") return "Lato:style=Regular";
  if (fontName == "Courier New") return "DejaVu Sans Mono:style=Book";
  return fontName;
}

TTF_Font* TSFontLibrary::font(const std::string& fontName, int pixelSize) {
  if (pixelSize <= 0) return nullptr;
  const auto key = std::make_pair(fontName, pixelSize);
  if (auto open = fonts_.find(key); open != fonts_.end()) return open->second;
  const auto file = fileForFont(fontName);
  TTF_Font* font = nullptr;
  if (!file.empty() && (TTF_WasInit() || TTF_Init() == 0)) {
    font = TTF_OpenFont(file.c_str(), pixelSize);
    if (!font) std::fprintf(stderr, "tessilo: cannot open %s: %s\n", file.c_str(), TTF_GetError());
  }
  fonts_[key] = font;
  return font;
}
