// TSDescribingCanvas: writes what a frame shows as text, one line per drawn image or text, with
// the labels of a hosted scene, so scripted runs can be checked by what a player would read.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/ui/canvas.h"

/// A canvas that lists what it is asked to draw.
class TSDescribingCanvas : public TSCanvas {
 public:
  /// The lines so far: "text <content>", "image <name>", "scene", "scene-label <text>".
  const std::vector<std::string>& lines() const { return lines_; }
  /// Writes the lines, one per line.
  void write(std::ostream& out) const;

  void fillRect(const TSCanvasPlacement&, TSColor, float) override {}
  void drawImage(const TSCanvasPlacement& p, const std::string& imageName, TSColor tint) override;
  void drawText(const TSCanvasPlacement& p, const std::string& text, const std::string& fontName,
                float fontSize, TSColor color, TSTextAlignment alignment) override;
  void drawScene(const TSCanvasPlacement& p, const TSScene& scene) override;
  /// A rough width (0.55 em per character): descriptions need no exact layout.
  float textWidth(const std::string& text, const std::string&, float fontSize) override {
    return static_cast<float>(text.size()) * fontSize * 0.55f;
  }

 private:
  std::vector<std::string> lines_;
};
