// TSSdlCanvas: the view toolkit's canvas on the front end's SDL renderer, at its pixel scale.
#pragma once

#include <memory>

#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/text_measurer.h"
#include "platform/ui/canvas.h"

/// Draws the toolkit's primitives with the scene renderer; window points times its scale.
class TSSdlCanvas : public TSCanvas {
 public:
  TSSdlCanvas(TSSceneRenderer& renderer, std::shared_ptr<TSFontLibrary> fonts);

  void fillRect(const TSCanvasPlacement& p, TSColor color, float cornerRadius) override;
  void drawImage(const TSCanvasPlacement& p, const std::string& imageName, TSColor tint) override;
  void drawText(const TSCanvasPlacement& p, const std::string& text, const std::string& fontName,
                float fontSize, TSColor color, TSTextAlignment alignment) override;
  void drawScene(const TSCanvasPlacement& p, const TSScene& scene) override;
  float textWidth(const std::string& text, const std::string& fontName, float fontSize) override;
  void setClip(std::optional<TSViewRect> windowRect) override;

  /// Clears the whole frame to a colour.
  void clear(TSColor color) override;

 private:
  TSAffine boxToPixels(const TSCanvasPlacement& p) const;

  TSSceneRenderer& renderer_;
  TSSdlTextMeasurer measurer_;
};
