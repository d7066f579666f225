// The engine's text measurer on SDL2_ttf.
#include "platform/sdl/text_measurer.h"

#include <SDL_ttf.h>

#include <cmath>

// Turns a font size in points into whole pixels, has SDL2_ttf measure the text at that size and
// divides the width back into points.
TSSdlTextMeasurer::TSSdlTextMeasurer(std::shared_ptr<TSFontLibrary> fonts, int pixelsPerPoint)
    : fonts_(std::move(fonts)), pixelsPerPoint_(pixelsPerPoint) {}

float TSSdlTextMeasurer::widthOfText(const std::string& text, const std::string& fontName,
                                     float fontSize) const {
  if (text.empty()) return 0;
  const int pixelSize = static_cast<int>(std::lround(fontSize * pixelsPerPoint_));
  TTF_Font* font = fonts_->font(fontName, pixelSize);
  int width = 0;
  if (!font || TTF_SizeUTF8(font, text.c_str(), &width, nullptr) != 0) {
    // Half the font size per byte: 4 bytes at size 10 give 20 points.
    return 0.5f * fontSize * static_cast<float>(text.size());
  }
  return static_cast<float>(width) / static_cast<float>(pixelsPerPoint_);
}
