// Draws a scene's node tree into an SDL renderer.
#include "platform/sdl/scene_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/draw_order.h"
#include "engine/multiline_label_node.h"
#include "engine/sprite_node.h"

namespace {

// Clamping comes before the cast, so a fraction outside 0 to 1 saturates instead of wrapping.
// Rounding is to nearest: 0.5 gives 127.5, hence 128. An alpha below about 0.002 becomes 0, which
// the drawing methods below treat as invisible.
Uint8 toByte(float fraction) {
  return static_cast<Uint8>(std::lround(std::clamp(fraction, 0.0f, 1.0f) * 255));
}

SDL_Color toSdl(TSColor c) {
  return {toByte(c.red), toByte(c.green), toByte(c.blue), toByte(c.alpha)};
}

// Pixels per point of a transform's space (the square root of its area scale).
float pixelScale(const TSAffine& m) {
  // The determinant is negative where the transform mirrors, as a flipped y axis does, so its
  // absolute value is taken. Unequal scales average geometrically: 4 across and 1 down give 2.
  return std::sqrt(std::abs(m.a * m.d - m.b * m.c));
}

}  // namespace

TSSceneRenderer::TSSceneRenderer(SDL_Renderer* renderer, int pixelsPerPoint,
                                 std::shared_ptr<TSAssetImageProvider> images,
                                 std::shared_ptr<TSFontLibrary> fonts)
    : renderer_(renderer),
      pixelsPerPoint_(pixelsPerPoint),
      images_(renderer, std::move(images), pixelsPerPoint),
      text_(renderer, std::move(fonts)) {
  // A graphics card modulates and turns for free; only software drawing gains from copies.
  SDL_RendererInfo info;
  // A failed query counts as software drawing, and the short circuit keeps `info` from being read
  // before SDL has filled it.
  bakesCopies_ =
      SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  // This is just the starting value: setCachesScenes changes it later without touching
  // bakesCopies_.
  cachesScenes_ = bakesCopies_;
  if (SDL_Window* window = SDL_RenderGetWindow(renderer))
    outputFormat_ = SDL_GetWindowPixelFormat(window);
}

// Blends from white towards the colour: a factor of 0.5 with red 0.2 gives 0.5 + 0.1 = 0.6, and a
// factor of 0 leaves the image unchanged. The alpha of 1 is a placeholder that drawSprite replaces
// with the node's.
TSColor TSSceneRenderer::tintModulation(TSColor color, float blendFactor) {
  const float f = std::clamp(blendFactor, 0.0f, 1.0f);
  return {1 - f + f * color.red, 1 - f + f * color.green, 1 - f + f * color.blue, 1};
}

TSAffine TSSceneRenderer::sceneToPixels(float sceneHeight) const {
  return TSAffine::sceneToPixels(sceneHeight, static_cast<float>(pixelsPerPoint_));
}

void TSSceneRenderer::drawScene(const TSScene& scene) {
  // The scene is the root of its coordinates: its own transform does not apply.
  const TSAffine toPixels = sceneToPixels(scene.size().height);
  const float alpha = scene.alpha();
  // The cached path paints the background as well, so nothing may be drawn after it succeeds. When
  // it declines it has drawn nothing, and the frame is painted whole below.
  if (drawCachedScene(scene, toPixels, alpha)) return;
  const SDL_Color background = toSdl(scene.backgroundColor());
  SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, 255);
  SDL_RenderClear(renderer_);
  // The clear has already happened, so a hidden or fully transparent scene still shows its
  // background.
  if (!scene.isHidden() && alpha > 0) drawTree(scene, toPixels, alpha);
}

// Works in two passes: the tree walk lists its draws through submit, then the scene cache decides
// which of them to carry out through run. The conditions are checked before either pass, so a
// false return leaves the target untouched.
bool TSSceneRenderer::drawCachedScene(const TSScene& scene, const TSAffine& toPixels, float alpha) {
  if (!cachesScenes_ || !TSSceneCache::fits(renderer_)) return false;
  // Only a scene that covers the whole output, one point to pixelsPerPoint pixels.
  const TSAffine whole = sceneToPixels(scene.size().height);
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  // The floats are compared exactly, which holds when the caller got `toPixels` from sceneToPixels
  // with the same height. A 320 by 480 scene at 2 pixels a point needs an output of exactly 640 by
  // 960.
  if (toPixels.a != whole.a || toPixels.b != whole.b || toPixels.c != whole.c ||
      toPixels.d != whole.d || toPixels.tx != whole.tx || toPixels.ty != whole.ty ||
      static_cast<float>(width) != scene.size().width * static_cast<float>(pixelsPerPoint_) ||
      static_cast<float>(height) != scene.size().height * static_cast<float>(pixelsPerPoint_)) {
    return false;
  }
  std::vector<TSDrawCommand> commands;
  // Takes over the storage of an earlier list; clearing it keeps the capacity, so a steady scene
  // does not allocate the vector anew each frame.
  commands.swap(commands_);
  commands.clear();
  // From here submit appends instead of drawing. The pointer refers to a local vector, so it has
  // to be null again before this method returns, or a later draw would write into a destroyed
  // list.
  listing_ = &commands;
  if (!scene.isHidden() && alpha > 0) drawTree(scene, toPixels, alpha);
  listing_ = nullptr;
  // The callback goes to run and not to submit, as these commands are to reach SDL now.
  sceneCache_.draw(renderer_, toSdl(scene.backgroundColor()), commands,
                   [this](const TSDrawCommand& c) { run(c); });
  commands_.swap(commands);  // the list before last, kept for its memory
  return true;
}

// The fork between the two modes: outside a listing the command is drawn at once, during one it is
// stored with the name that nameSource left for it.
void TSSceneRenderer::submit(TSDrawCommand command) {
  if (!listing_) {
    run(command);
    return;
  }
  command.source = std::move(source_);
  // A moved-from string has no specified value. Clearing it keeps a following command without a
  // texture, which sets no name, from carrying this one's.
  source_.clear();
  if (command.texture) {
    SDL_QueryTexture(command.texture, nullptr, nullptr, &command.textureWidth,
                     &command.textureHeight);
  }
  listing_->push_back(std::move(command));
}

// Immediate and cached draws both end here, so they give SDL the same calls. A command must hold
// all that its draw needs, since a listed one runs after the tree walk is over.
void TSSceneRenderer::run(const TSDrawCommand& c) {
  switch (c.kind) {
    case TSDrawCommand::Copy:
    case TSDrawCommand::CopyHalfTurn:
      // Modulation is state of the texture and outlasts the draw, so it is set for each modulated
      // copy, even when the tint is white.
      SDL_SetTextureColorMod(c.texture, c.tint.r, c.tint.g, c.tint.b);
      SDL_SetTextureAlphaMod(c.texture, c.tint.a);
      if (c.kind == TSDrawCommand::Copy) {
        SDL_RenderCopyF(renderer_, c.texture, nullptr, &c.box);
      } else {
        // Flipping both axes equals half a turn about the centre of the box, so the angle stays 0.
        SDL_RenderCopyExF(renderer_, c.texture, nullptr, &c.box, 0, nullptr,
                          static_cast<SDL_RendererFlip>(SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL));
      }
      return;
    case TSDrawCommand::CopyAsIs:
      SDL_RenderCopyF(renderer_, c.texture, nullptr, &c.box);
      return;
    case TSDrawCommand::Fill:
      // An opaque fill over the whole output hides everything before it: a clear gives the
      // same pixels without shading each one (a GPU clears a frame almost for free).
      if (c.tint.a == 255 && coversWholeOutput(c.box)) {
        SDL_SetRenderDrawColor(renderer_, c.tint.r, c.tint.g, c.tint.b, 255);
        SDL_RenderClear(renderer_);
        return;
      }
      // When the fast path declines, by returning false, the ordinary blended fill below does the
      // work.
      if (c.tint.a != 255 && bakesCopies_ &&
          translucentFills_.fill(renderer_, outputFormat_, c.box, c.tint)) {
        return;
      }
      // Blending belongs to this draw, as the renderer's state is shared with every other drawer;
      // an opaque fill needs none, which the software renderer does several times faster.
      SDL_SetRenderDrawBlendMode(renderer_,
                                 c.tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer_, c.tint.r, c.tint.g, c.tint.b, c.tint.a);
      SDL_RenderFillRectF(renderer_, &c.box);
      return;
    case TSDrawCommand::Geometry: {
      if (c.texture) {
        // The tint travels in the vertex colours here, so modulation left on the texture by an
        // earlier copy is reset first.
        SDL_SetTextureColorMod(c.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(c.texture, 255);
      } else {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      }
      // Texture coordinates follow the order of the corners: top-left, top-right, bottom-right,
      // bottom-left. Changing the order in `place` means changing it here too.
      const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      SDL_Vertex vertices[4];
      for (int i = 0; i < 4; ++i) vertices[i] = {{c.corners[i].x, c.corners[i].y}, c.tint, uv[i]};
      // Two triangles that share the diagonal from corner 0 to corner 2.
      static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
      SDL_RenderGeometry(renderer_, c.texture, vertices, 4, kIndices, 6);
      return;
    }
  }
}

// Three steps: list the nodes, compute each one's transform in list order, then draw in drawing
// order. The lists are members, so a nested call made while the last loop runs would overwrite
// what it is reading.
void TSSceneRenderer::drawTree(const TSNode& root, const TSAffine& toPixels, float alpha) {
  TSListNodesForDrawing(root, alpha, items_, order_);
  // Parents are listed before their children, so each transform builds on its parent's.
  transforms_.resize(items_.size());
  for (size_t i = 0; i < items_.size(); ++i) {
    const TSNode& node = *items_[i].node;
    // A negative parent index marks a node directly below the root, which starts from `toPixels`;
    // the root's own position, rotation and scale are not applied. The reference stays valid
    // because the vector was resized before the loop.
    const TSAffine& parent = items_[i].parent < 0 ? toPixels : transforms_[items_[i].parent];
    transforms_[i] =
        parent * TSAffine::forNode(node.position(), node.zRotation(), node.xScale(), node.yScale());
  }
  // `order_` holds indexes into both `items_` and `transforms_`, so neither may be reordered by
  // itself.
  for (const uint32_t i : order_) drawOwnContent(*items_[i].node, transforms_[i], items_[i].alpha);
}

// A node of another kind draws nothing itself, but its transform and alpha have already reached
// its children through drawTree.
void TSSceneRenderer::drawOwnContent(const TSNode& node, const TSAffine& toPixels, float alpha) {
  if (auto sprite = dynamic_cast<const TSSpriteNode*>(&node)) {
    drawSprite(*sprite, toPixels, alpha);
  } else if (auto label = dynamic_cast<const TSLabelNode*>(&node)) {
    drawLabel(*label, toPixels, alpha);
  } else if (auto block = dynamic_cast<const TSMultilineLabelNode*>(&node)) {
    drawMultilineLabel(*block, toPixels, alpha);
  }
}

void TSSceneRenderer::drawSprite(const TSSpriteNode& sprite, const TSAffine& toPixels,
                                 float alpha) {
  const TSSize size = sprite.size();
  if (size.width == 0 || size.height == 0) return;
  const TSPoint anchor = sprite.anchorPoint();
  // Places the anchor at the node's origin: a 40 by 20 sprite anchored at (0.5, 0.5) spans from
  // (-20, -10) to (20, 10).
  const TSRect rect{{-anchor.x * size.width, -anchor.y * size.height}, size};
  if (const auto& texture = sprite.texture()) {
    TSColor modulate = tintModulation(sprite.color(), sprite.colorBlendFactor());
    // For an image the alpha of the sprite's colour has no effect; the node's accumulated alpha
    // takes its place. A plain sprite, below, multiplies the two.
    modulate.alpha = alpha;
    drawImage(texture->imageName(), toPixels, rect, modulate);
  } else {
    TSColor fill = sprite.color();
    fill.alpha *= alpha;
    fillRect(toPixels, rect, fill);
  }
}

void TSSceneRenderer::drawLabel(const TSLabelNode& label, const TSAffine& toPixels, float alpha) {
  TSColor color = label.fontColor();
  color.alpha *= alpha;
  drawText(label.text(), label.fontName(), label.fontSize(), toPixels, {0, 0},
           label.horizontalAlignmentMode(), label.verticalAlignmentMode(), color);
}

void TSSceneRenderer::drawMultilineLabel(const TSMultilineLabelNode& label,
                                         const TSAffine& toPixels, float alpha) {
  TSColor color = label.fontColor();
  color.alpha *= alpha;
  const auto lines = label.lines();
  const auto baselines = label.lineBaselines();
  // Stops at the shorter of the two lists, so a line without a baseline is not drawn.
  for (size_t i = 0; i < lines.size() && i < baselines.size(); ++i) {
    drawText(lines[i], label.fontName(), label.fontSize(), toPixels, {0, baselines[i]},
             label.horizontalAlignmentMode(), TSLabelVerticalAlignmentModeBaseline, color);
  }
}

void TSSceneRenderer::drawImage(const std::string& name, const TSAffine& toPixels, TSRect rect,
                                TSColor modulate) {
  TSImageTexture& image = images_.texture(name);
  if (!image.texture) return;
  const PixelQuad quad = place(toPixels, rect);
  const SDL_Color tint = toSdl(modulate);
  // Leaving here, before tintedTexture, avoids making copies for images that would not be seen.
  if (tint.a == 0 || !onScreen(quad)) return;
  const int turn = bakesCopies_ ? quarterTurn(quad, image.pixelWidth, image.pixelHeight) : 0;
  SDL_Texture* baked = bakesCopies_ ? images_.tintedTexture(image, tint, turn) : nullptr;
  // With a turn but no copy made, the draw falls through to the general quad, modulated as usual.
  if (turn != 0 && baked) {
    // Turned a quarter, one texel a pixel: the copy is turned already and draws unturned.
    nameSource("image " + name + " turned " + std::to_string(turn));
    TSDrawCommand copy;
    copy.kind = TSDrawCommand::CopyAsIs;
    copy.texture = baked;
    // CopyAsIs does not apply this tint when run; it is kept as part of the command's description.
    copy.tint = tint;  // baked in
    copy.box = quad.bounds();
    submit(std::move(copy));
    return;
  }
  nameSource("image " + name);
  drawTexture(image.texture, turn == 0 ? baked : nullptr, quad, tint);
}

// Example: a 30 by 10 image turned clockwise has corner 0 at (50, 20), corner 1 at (50, 50) and
// corner 3 at (40, 20). Its rows run (0, 30) and its columns (-10, 0), so the result is kTurned
// with kRowsDown, drawn in a 10 by 30 box at (40, 20).
int TSSceneRenderer::quarterTurn(const PixelQuad& quad, int pixelWidth, int pixelHeight) {
  if (quad.upright) return 0;
  constexpr float kTolerance = 1e-3f;
  const TSPoint c0 = quad.corners[0];
  const TSPoint alongRows{quad.corners[1].x - c0.x, quad.corners[1].y - c0.y};
  const TSPoint alongColumns{quad.corners[3].x - c0.x, quad.corners[3].y - c0.y};
  const SDL_FRect box = quad.bounds();
  // Only where the copy samples exactly as the turned quad does: sides along the pixel axes,
  // one texel a pixel, corners on whole pixels.
  const bool exact =
      std::abs(alongRows.x) < kTolerance && std::abs(alongColumns.y) < kTolerance &&
      std::abs(std::abs(alongRows.y) - static_cast<float>(pixelWidth)) < kTolerance &&
      std::abs(std::abs(alongColumns.x) - static_cast<float>(pixelHeight)) < kTolerance &&
      std::abs(box.x - std::round(box.x)) < kTolerance &&
      std::abs(box.y - std::round(box.y)) < kTolerance;
  if (!exact) return 0;
  return TSTintedCopies::kTurned | (alongRows.y > 0 ? TSTintedCopies::kRowsDown : 0) |
         (alongColumns.x > 0 ? TSTintedCopies::kColumnsRight : 0);
}

void TSSceneRenderer::fillRect(const TSAffine& toPixels, TSRect rect, TSColor color) {
  const PixelQuad quad = place(toPixels, rect);
  const SDL_Color fill = toSdl(color);
  if (fill.a == 0 || !onScreen(quad)) return;
  // One flat colour looks the same mirrored, so the bounding box is enough for any upright quad.
  if (quad.upright) {
    TSDrawCommand command;
    command.kind = TSDrawCommand::Fill;
    command.tint = fill;
    command.box = quad.bounds();
    submit(std::move(command));
  } else {
    drawGeometry(nullptr, quad, fill);
  }
}

float TSSceneRenderer::drawText(const std::string& text, const std::string& fontName,
                                float fontSize, const TSAffine& toPixels, TSPoint at,
                                TSLabelHorizontalAlignmentMode horizontal,
                                TSLabelVerticalAlignmentMode vertical, TSColor color) {
  // Rasterise at the size the text covers on screen, so scaled labels stay sharp.
  const float scale = pixelScale(toPixels);
  // A 17 point font at scale 2 is rasterised at 34 pixels. Sizes that round below 1 or exceed 1024
  // draw nothing and report a width of 0.
  const int pixelSize = static_cast<int>(std::lround(fontSize * scale));
  if (text.empty() || pixelSize < 1 || pixelSize > 1024) return 0;
  TSTextTexture& line = text_.line(text, fontName, pixelSize);
  if (!line.texture) return 0;
  // The measures go back to the label's space because `place` scales them up again; under a
  // uniform scale the line then lands at one texel a pixel. The size check above rules out a scale
  // of 0 here.
  const float width = static_cast<float>(line.pixelWidth) / scale;
  const float height = static_cast<float>(line.pixelHeight) / scale;
  const float ascent = static_cast<float>(line.ascent) / scale;
  float left = at.x;
  if (horizontal == TSLabelHorizontalAlignmentModeCenter) left -= width / 2;
  if (horizontal == TSLabelHorizontalAlignmentModeRight) left -= width;
  // Here y grows upwards, so `top` is the larger y. With height 20, ascent 15 and `at.y` 0, the
  // baseline case spans -5 to 15 and the bottom case 0 to 20.
  float top = at.y + ascent;  // baseline
  if (vertical == TSLabelVerticalAlignmentModeCenter) top = at.y + height / 2;
  if (vertical == TSLabelVerticalAlignmentModeTop) top = at.y;
  if (vertical == TSLabelVerticalAlignmentModeBottom) top = at.y + height;
  const PixelQuad quad = place(toPixels, {{left, top - height}, {width, height}});
  const SDL_Color tint = toSdl(color);
  if (tint.a > 0 && onScreen(quad)) {
    SDL_Texture* baked = bakesCopies_ ? text_.tintedTexture(line, tint) : nullptr;
    // Naming has to come before drawTexture, which appends the baked colour to this name.
    nameSource("text " + fontName + " " + std::to_string(pixelSize) + " " + text);
    drawTexture(line.texture, baked, quad, tint);
  }
  // The width is returned even when the line is transparent or off screen, so callers can lay out
  // by it.
  return width;
}

TSSceneRenderer::PixelQuad TSSceneRenderer::place(const TSAffine& toPixels, TSRect rect) {
  const float x0 = rect.origin.x;
  const float y0 = rect.origin.y;
  const float x1 = x0 + rect.size.width;
  const float y1 = y0 + rect.size.height;
  // Corners from the top-left (the image's first row is its top), clockwise on screen.
  const TSPoint corners[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};
  PixelQuad quad;
  for (int i = 0; i < 4; ++i) quad.corners[i] = toPixels.apply(corners[i]);
  // The test is for exact zeros, so even a tiny remainder of a rotation counts as turned. Mirrored
  // quads do count as upright; drawTexture tells them apart by the order of their corners.
  quad.upright = toPixels.b == 0 && toPixels.c == 0;
  return quad;
}

// Takes the extremes of all four corners, so width and height are not negative even when the quad
// is mirrored or turned.
SDL_FRect TSSceneRenderer::PixelQuad::bounds() const {
  float left = corners[0].x;
  float right = left;
  float top = corners[0].y;
  float bottom = top;
  for (const TSPoint& p : corners) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  return {left, top, right - left, bottom - top};
}

bool TSSceneRenderer::coversWholeOutput(const SDL_FRect& box) const {
  // A clear ignores the clip and the viewport, so neither may hide part of the output: no clip,
  // and a viewport (the logical size, scaled) without letterbox bars.
  if (SDL_RenderIsClipEnabled(renderer_)) return false;
  SDL_Rect view;
  SDL_RenderGetViewport(renderer_, &view);
  float scaleX = 1, scaleY = 1;
  SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
  int width = 0, height = 0;
  // If the size cannot be read, the answer is no, and the fill is drawn the ordinary way.
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return false;
  // The scaled viewport may differ from the output by less than a pixel, which allows for rounding
  // in the logical size.
  const bool wholeView =
      view.x == 0 && view.y == 0 &&
      std::abs(static_cast<float>(view.w) * scaleX - static_cast<float>(width)) < 1 &&
      std::abs(static_cast<float>(view.h) * scaleY - static_cast<float>(height)) < 1;
  // Box and viewport are both in logical pixels: at scale 2 on a 640 by 960 output, a box from (0,
  // 0) of 320 by 480 covers everything.
  return wholeView && box.x <= 0 && box.y <= 0 && box.x + box.w >= static_cast<float>(view.w) &&
         box.y + box.h >= static_cast<float>(view.h);
}

// Tests the bounding box, so a turned quad that misses the view by a corner may still pass and be
// drawn for nothing. A box that merely touches an edge is rejected. Coordinates are relative to
// the viewport, so its own position does not matter.
bool TSSceneRenderer::onScreen(const PixelQuad& quad) const {
  SDL_Rect view;
  SDL_RenderGetViewport(renderer_, &view);
  const SDL_FRect box = quad.bounds();
  return box.x < static_cast<float>(view.w) && box.y < static_cast<float>(view.h) &&
         box.x + box.w > 0 && box.y + box.h > 0;
}

void TSSceneRenderer::drawTexture(SDL_Texture* texture, SDL_Texture* tinted, const PixelQuad& quad,
                                  SDL_Color tint) {
  // A baked copy draws unmodulated, which the software renderer does several times faster.
  if (tinted) {
    // The copy holds the tint: it names what the texture shows.
    if (listing_) {
      // The command's tint becomes white below, so this name is where a change of colour is
      // recorded.
      source_ += " baked " + std::to_string(tint.r) + "," + std::to_string(tint.g) + "," +
                 std::to_string(tint.b) + "," + std::to_string(tint.a);
    }
    texture = tinted;
    // White and opaque leaves the copy as it is; keeping the tint would apply it twice.
    tint = {255, 255, 255, 255};
  }
  // Corners 0, 1 and 3 are the image's top-left, top-right and bottom-left, so a reversed pair
  // shows a flip along that axis. Neither flip is a plain copy, and both together make half a
  // turn.
  const bool mirroredAcross = quad.corners[0].x > quad.corners[1].x;
  const bool upsideDown = quad.corners[0].y > quad.corners[3].y;
  // A mirror image in one axis keeps the general quad, which samples it as it always has.
  if (!quad.upright || mirroredAcross != upsideDown) {
    drawGeometry(texture, quad, tint);
    return;
  }
  TSDrawCommand copy;
  // upside down and mirrored across: half a turn
  copy.kind = upsideDown ? TSDrawCommand::CopyHalfTurn : TSDrawCommand::Copy;
  copy.texture = texture;
  copy.tint = tint;
  copy.box = quad.bounds();
  submit(std::move(copy));
}

// The corners are already in pixels and carry any turn or mirroring, so the command's box stays
// unset. A null texture gives a quad in the flat tint.
void TSSceneRenderer::drawGeometry(SDL_Texture* texture, const PixelQuad& quad, SDL_Color tint) {
  TSDrawCommand command;
  command.kind = TSDrawCommand::Geometry;
  command.texture = texture;
  command.tint = tint;
  std::copy(std::begin(quad.corners), std::end(quad.corners), command.corners);
  submit(std::move(command));
}
