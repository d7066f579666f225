// TSCanvas: the drawing primitives the view toolkit needs; the SDL canvas draws them, a
// recording canvas lets tests read what a screen shows.
#pragma once

#include <optional>
#include <string>

#include "engine/color.h"
#include "platform/ui/view_geometry.h"

class TSScene;

/// Horizontal placement of text in its box.
enum TSTextAlignment : int { TSTextAlignmentCenter, TSTextAlignmentLeft, TSTextAlignmentRight };

/// Where and how one primitive is drawn: a box in window points around a centre, turned by an
/// angle, with the accumulated opacity of the view and its ancestors.
struct TSCanvasPlacement {
  TSPoint center;
  TSSize size;
  float rotation = 0;
  float alpha = 1;
};

/// Drawing target of the view renderer.
class TSCanvas {
 public:
  virtual ~TSCanvas() = default;
  /// Fills the whole target with a colour before a frame; a canvas that only records what is
  /// drawn has nothing to fill.
  virtual void clear(TSColor) {}
  /// A rectangle filled with a colour, with rounded corners of the given radius.
  virtual void fillRect(const TSCanvasPlacement& p, TSColor color, float cornerRadius) = 0;
  /// An image of the texture folder, stretched to the box, its colours multiplied by a tint.
  virtual void drawImage(const TSCanvasPlacement& p, const std::string& imageName,
                         TSColor tint) = 0;
  /// Text in a font, one line, vertically centred in the box.
  virtual void drawText(const TSCanvasPlacement& p, const std::string& text,
                        const std::string& fontName, float fontSize, TSColor color,
                        TSTextAlignment alignment) = 0;
  /// A scene of the engine drawn into the box (the game screen's scene view).
  virtual void drawScene(const TSCanvasPlacement& p, const TSScene& scene) = 0;
  /// Width of a text in a font and size, in points.
  virtual float textWidth(const std::string& text, const std::string& fontName, float fontSize) = 0;
  /// Limits drawing to a rectangle of window points, or lifts the limit. Views wholly outside
  /// it are not drawn at all, so a canvas that cannot cut pixels may leave this as it is.
  virtual void setClip(std::optional<TSViewRect> windowRect) { (void)windowRect; }
};
