// The engine's text measurer on SDL2_ttf: widths of lines in the game's fonts.
#pragma once

#include <memory>

#include "engine/multiline_label_node.h"
#include "platform/sdl/font_library.h"

/// Measures with the same fonts the renderer draws with, at its pixel scale. Main thread only.
class TSSdlTextMeasurer : public TSTextMeasurer {
 public:
  TSSdlTextMeasurer(std::shared_ptr<TSFontLibrary> fonts, int pixelsPerPoint);
  /// Width in points; 0 for empty text, the engine's estimate when the font is missing.
  float widthOfText(const std::string& text, const std::string& fontName,
                    float fontSize) const override;

 private:
  std::shared_ptr<TSFontLibrary> fonts_;
  int pixelsPerPoint_;
};
