// TSSdlCanvas: each primitive is drawn in a y-up space centred on its box, which the box's
// transform takes to pixels; rounded plates are triangle fans.
#include "platform/ui/sdl_canvas.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Draws the toolkit's primitives through the scene renderer and SDL. Each primitive drops out
// early when its colour has no opacity left, then boxToPixels turns its placement into the matrix
// from box space to pixels, so size, position and rotation are handled in one place. Rounded
// rectangles are built here as triangles, while plain rectangles, images, text and scene trees go
// to the renderer. Colour channels are clamped before the conversion to bytes, so 1.2 gives 255
// instead of wrapping round.
SDL_Color toSdl(TSColor c) {
  auto channel = [](float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
  };
  return {channel(c.red), channel(c.green), channel(c.blue), channel(c.alpha)};
}

}  // namespace

// Keeps a reference to the renderer, not ownership, so the renderer must outlive the canvas.
TSSdlCanvas::TSSdlCanvas(TSSceneRenderer& renderer, std::shared_ptr<TSFontLibrary> fonts)
    : renderer_(renderer), measurer_(std::move(fonts), renderer.pixelsPerPoint()) {}

// Box space: origin at the box's centre, y up, turned clockwise on screen by the rotation.
TSAffine TSSdlCanvas::boxToPixels(const TSCanvasPlacement& p) const {
  // The scale is multiplied in here once, so callers give lengths in points. The negative last
  // coefficient flips y: with no rotation and a scale of 2, the box point (0, 10) lands 20 pixels
  // above the centre.
  const float s = static_cast<float>(renderer_.pixelsPerPoint());
  const float cosine = std::cos(p.rotation), sine = std::sin(p.rotation);
  return {cosine * s, sine * s, sine * s, -cosine * s, p.center.x * s, p.center.y * s};
}

void TSSdlCanvas::fillRect(const TSCanvasPlacement& p, TSColor color, float cornerRadius) {
  color.alpha *= p.alpha;
  if (color.alpha <= 0) return;
  const TSAffine m = boxToPixels(p);
  const float hw = p.size.width / 2, hh = p.size.height / 2;
  // The radius is held to half the shorter side, so a 100 by 40 box with radius 30 gets 20 and
  // becomes a pill.
  const float r = std::clamp(cornerRadius, 0.0f, std::min(hw, hh));
  if (r < 0.5f) {
    renderer_.fillRect(m, {{-hw, -hh}, p.size}, color);
    return;
  }
  // The outline: a quarter circle at each corner, then a fan from the centre.
  std::vector<TSPoint> outline;
  // Segments per corner grow with the radius in pixels, between 4 and 16: radius 10 at scale 1
  // gives 5, radius 18 at scale 2 reaches 18 and is cut to 16.
  const int steps = std::clamp(static_cast<int>(r * renderer_.pixelsPerPoint() / 2), 4, 16);
  // Arc centres run counterclockwise from the top right (y is up). The order must match the angle
  // below, where corner c sweeps from c to c + 1 quarter turns.
  const TSPoint corners[4] = {
      {hw - r, hh - r}, {-hw + r, hh - r}, {-hw + r, -hh + r}, {hw - r, -hh + r}};
  for (int c = 0; c < 4; ++c) {
    // Both ends of the arc are included, so the straight sides appear as the joins between one
    // corner's last point and the next corner's first. With 16 steps the outline has 68 points.
    for (int i = 0; i <= steps; ++i) {
      const double angle = (c + static_cast<double>(i) / steps) * M_PI / 2;
      outline.push_back({corners[c].x + r * static_cast<float>(std::cos(angle)),
                         corners[c].y + r * static_cast<float>(std::sin(angle))});
    }
  }
  const SDL_Color tint = toSdl(color);
  std::vector<SDL_Vertex> vertices;
  const TSPoint centre = m.apply({0, 0});
  vertices.push_back({{centre.x, centre.y}, tint, {0, 0}});
  for (const auto& o : outline) {
    const TSPoint q = m.apply(o);
    vertices.push_back({{q.x, q.y}, tint, {0, 0}});
  }
  std::vector<int> indices;
  const int n = static_cast<int>(outline.size());
  for (int i = 0; i < n; ++i) {
    indices.push_back(0);
    indices.push_back(1 + i);
    // Vertex 0 is the centre, so outline point i is vertex 1 + i. The modulo joins the last point
    // back to the first; without it the fan would read past the vertices.
    indices.push_back(1 + (i + 1) % n);
  }
  // Geometry without a texture blends by the renderer's draw mode, so it is set here for
  // translucent plates.
  SDL_SetRenderDrawBlendMode(renderer_.sdlRenderer(), SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_.sdlRenderer(), nullptr, vertices.data(),
                     static_cast<int>(vertices.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

void TSSdlCanvas::drawImage(const TSCanvasPlacement& p, const std::string& imageName,
                            TSColor tint) {
  tint.alpha *= p.alpha;
  if (tint.alpha <= 0) return;
  renderer_.drawImage(imageName, boxToPixels(p), {{-p.size.width / 2, -p.size.height / 2}, p.size},
                      tint);
}

void TSSdlCanvas::drawText(const TSCanvasPlacement& p, const std::string& text,
                           const std::string& fontName, float fontSize, TSColor color,
                           TSTextAlignment alignment) {
  color.alpha *= p.alpha;
  if (color.alpha <= 0 || text.empty()) return;
  // The anchor is in box space, where x = 0 is the middle. In a box 200 wide, left-aligned text
  // starts at -100 and right-aligned text ends at 100; vertically the text is centred in all
  // cases.
  TSPoint at{0, 0};
  auto horizontal = TSLabelHorizontalAlignmentModeCenter;
  if (alignment == TSTextAlignmentLeft) {
    at.x = -p.size.width / 2;
    horizontal = TSLabelHorizontalAlignmentModeLeft;
  } else if (alignment == TSTextAlignmentRight) {
    at.x = p.size.width / 2;
    horizontal = TSLabelHorizontalAlignmentModeRight;
  }
  renderer_.drawText(text, fontName, fontSize, boxToPixels(p), at, horizontal,
                     TSLabelVerticalAlignmentModeCenter, color);
}

void TSSdlCanvas::drawScene(const TSCanvasPlacement& p, const TSScene& scene) {
  // Scene points have their origin at the bottom-left of the box; a box of another height
  // than the scene's shrinks or grows it to its height.
  const float k = scene.size().height > 0 ? p.size.height / scene.size().height : 1;
  // The offset moves the scene's origin from the box's centre to its bottom-left corner. A 320 by
  // 480 scene in a 640 by 960 box gets k = 2, and its middle (160, 240) lands on (0, 0). The
  // height alone sets k, so the width is not stretched separately.
  const TSAffine toPixels =
      boxToPixels(p) * TSAffine{k, 0, 0, k, -p.size.width / 2, -p.size.height / 2};
  const float alpha = p.alpha * scene.alpha();
  // An opaque scene over the whole window draws only what changed since its last frame.
  if (p.alpha == 1 && renderer_.drawCachedScene(scene, toPixels, alpha)) return;
  TSColor background = scene.backgroundColor();
  // The background is made opaque before fillRect applies the placement's alpha. The scene's own
  // alpha does not touch it, so a hidden or faded-out scene still leaves its plate.
  background.alpha = 1;
  fillRect(p, background, 0);
  if (scene.isHidden() || alpha <= 0) return;
  renderer_.drawTree(scene, toPixels, alpha);
}

float TSSdlCanvas::textWidth(const std::string& text, const std::string& fontName, float fontSize) {
  return measurer_.widthOfText(text, fontName, fontSize);
}

// The rectangle is in window points with y down, not in box space, and no value lifts the clip.
void TSSdlCanvas::setClip(std::optional<TSViewRect> r) {
  if (!r) {
    SDL_RenderSetClipRect(renderer_.sdlRenderer(), nullptr);
    return;
  }
  const float s = static_cast<float>(renderer_.pixelsPerPoint());
  // Edges round outward so that partly covered pixels stay inside. At scale 1.5, x = 1 and width 3
  // span 1.5 to 6 pixels, giving left 1 and width 5. Rounding the width by itself could lose the
  // last column.
  const int left = static_cast<int>(std::floor(r->x * s));
  const int top = static_cast<int>(std::floor(r->y * s));
  const SDL_Rect pixels{left, top, static_cast<int>(std::ceil((r->x + r->width) * s)) - left,
                        static_cast<int>(std::ceil((r->y + r->height) * s)) - top};
  SDL_RenderSetClipRect(renderer_.sdlRenderer(), &pixels);
}

void TSSdlCanvas::clear(TSColor color) {
  const SDL_Color c = toSdl(color);
  SDL_SetRenderDrawColor(renderer_.sdlRenderer(), c.r, c.g, c.b, 255);
  SDL_RenderClear(renderer_.sdlRenderer());
}
