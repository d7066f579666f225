// Draws a scene's node tree into an SDL renderer, exactly as the tree says: accumulated
// transform and alpha, draw order, hidden subtrees skipped, tinted sprites, labels.
#pragma once

#include <SDL_pixels.h>
#include <SDL_rect.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/color.h"
#include "engine/draw_order.h"
#include "engine/label_node.h"
#include "engine/scene.h"
#include "platform/sdl/affine.h"
#include "platform/sdl/image_cache.h"
#include "platform/sdl/scene_cache.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/translucent_fill.h"

struct SDL_Renderer;
struct SDL_Texture;
class TSSpriteNode;
class TSMultilineLabelNode;

/// The renderer of scenes, and the drawing primitives the view toolkit builds on.
class TSSceneRenderer {
 public:
  TSSceneRenderer(SDL_Renderer* renderer, int pixelsPerPoint,
                  std::shared_ptr<TSAssetImageProvider> images,
                  std::shared_ptr<TSFontLibrary> fonts);

  /// Clears to the scene's background colour and draws its tree. With the scene cache on and a
  /// renderer that draws to its whole output, only what changed since the last frame is drawn
  /// again, into a kept frame copied to the target.
  void drawScene(const TSScene& scene);
  /// Draws a scene on its background through the scene cache, when the cache is on and the
  /// scene covers the whole output (`toPixels` is sceneToPixels of its height, the output its
  /// size in pixels): true when it did; else nothing is drawn.
  bool drawCachedScene(const TSScene& scene, const TSAffine& toPixels, float alpha);
  /// Turns the scene cache on or off (on by default for software drawing, where it pays).
  void setCachesScenes(bool on) {
    cachesScenes_ = on;
    sceneCache_.forget();
  }
  bool cachesScenes() const { return cachesScenes_; }
  /// The pixel format of the surface a software renderer draws into, where it has no window to
  /// ask (a window's own is known): translucent fills take the fast path only on a known format.
  void setOutputFormat(Uint32 format) { outputFormat_ = format; }
  /// The number of pixels the last cached frame drew again.
  int64_t lastRedrawnPixels() const { return sceneCache_.redrawnPixels(); }
  /// Draws the nodes below `root` in drawing order (global z, then tree order); `toPixels` maps
  /// the root's space to pixels.
  void drawTree(const TSNode& root, const TSAffine& toPixels, float alpha);
  /// Call once per presented frame (ages the cached text and tints).
  void endFrame() {
    text_.endFrame();
    images_.endFrame();
  }

  /// An image stretched over `rect` (in the space `toPixels` maps), its colour multiplied by
  /// `modulate` (alpha included).
  void drawImage(const std::string& name, const TSAffine& toPixels, TSRect rect, TSColor modulate);
  /// A plain rectangle.
  void fillRect(const TSAffine& toPixels, TSRect rect, TSColor color);
  /// One line of text with its baseline, centre, top or bottom at `at`; returns its width.
  float drawText(const std::string& text, const std::string& fontName, float fontSize,
                 const TSAffine& toPixels, TSPoint at, TSLabelHorizontalAlignmentMode horizontal,
                 TSLabelVerticalAlignmentMode vertical, TSColor color);

  /// Scene points to this renderer's pixels for a scene of a height.
  TSAffine sceneToPixels(float sceneHeight) const;
  int pixelsPerPoint() const { return pixelsPerPoint_; }
  SDL_Renderer* sdlRenderer() const { return renderer_; }
  TSImageCache& images() { return images_; }
  TSTextCache& texts() { return text_; }

  /// What a sprite's tint does to its image: 1 - f + f·colour per channel (1 tints fully).
  static TSColor tintModulation(TSColor color, float blendFactor);

 private:
  void drawSprite(const TSSpriteNode& sprite, const TSAffine& toPixels, float alpha);
  void drawLabel(const TSLabelNode& label, const TSAffine& toPixels, float alpha);
  void drawMultilineLabel(const TSMultilineLabelNode& label, const TSAffine& toPixels, float alpha);
  void drawOwnContent(const TSNode& node, const TSAffine& toPixels, float alpha);

  /// A rectangle's corners in pixels, from the top-left of its image, clockwise on screen.
  struct PixelQuad {
    TSPoint corners[4];
    bool upright = false;  ///< unturned: its sides run along the pixel axes
    SDL_FRect bounds() const;
  };
  static PixelQuad place(const TSAffine& toPixels, TSRect rect);
  bool onScreen(const PixelQuad& quad) const;
  /// A box (in the renderer's logical pixels) hides every pixel of the output.
  bool coversWholeOutput(const SDL_FRect& box) const;
  /// The layout of a copy that draws a quarter-turned quad unturned (TSTintedCopies), or 0
  /// when the quad is not such a turn of an image of this many pixels.
  static int quarterTurn(const PixelQuad& quad, int pixelWidth, int pixelHeight);
  /// Draws `tinted` (the image with the tint baked in) when there is one, else `texture`
  /// modulated by the tint.
  void drawTexture(SDL_Texture* texture, SDL_Texture* tinted, const PixelQuad& quad,
                   SDL_Color tint);
  void drawGeometry(SDL_Texture* texture, const PixelQuad& quad, SDL_Color tint);
  /// Draws a command now, or lists it while a cached scene is being listed.
  void submit(TSDrawCommand command);
  /// What SDL is asked to do for a command.
  void run(const TSDrawCommand& command);
  /// The contents of a texture drawn next, named for the cache while it lists a frame.
  void nameSource(std::string source) {
    if (listing_) source_ = std::move(source);
  }

  SDL_Renderer* renderer_;
  int pixelsPerPoint_;
  TSImageCache images_;
  TSTextCache text_;
  bool bakesCopies_ = true;  ///< draw tinted, translucent or turned images from baked copies
  Uint32 outputFormat_ = SDL_PIXELFORMAT_UNKNOWN;
  TSTranslucentFills translucentFills_;  ///< software drawing's translucent fills
  // The walk of the last tree drawn, kept to reuse their memory.
  std::vector<TSDrawItem> items_;
  std::vector<uint32_t> order_;
  std::vector<TSAffine> transforms_;
  bool cachesScenes_ = false;
  TSSceneCache sceneCache_;
  std::vector<TSDrawCommand> commands_;            ///< the last cached frame's, for its memory
  std::vector<TSDrawCommand>* listing_ = nullptr;  ///< the cached frame's commands, while listed
  std::string source_;                             ///< what the next texture drawn shows
};
