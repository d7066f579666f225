// A node that draws an image or a plain coloured rectangle, optionally tinted.
#pragma once

#include <memory>
#include <string>

#include "engine/color.h"
#include "engine/node.h"
#include "engine/texture.h"

/// A sprite: a texture (or none, for a plain colour) drawn at `size` around its anchor point.
class TSSpriteNode : public TSNode {
 public:
  /// A sprite of the named image, at the image's size, untinted.
  static std::shared_ptr<TSSpriteNode> spriteNodeWithImageNamed(const std::string& name);
  /// A sprite of the named image from a game's own textures.
  static std::shared_ptr<TSSpriteNode> spriteNodeWithImageNamed(TSTextureCache& textures,
                                                                const std::string& name);
  /// A sprite of a texture, at the texture's size.
  static std::shared_ptr<TSSpriteNode> spriteNodeWithTexture(std::shared_ptr<TSTexture> texture);
  /// A plain rectangle of a colour.
  static std::shared_ptr<TSSpriteNode> spriteNodeWithColor(TSColor color, TSSize size);

  /// The texture, or null for a plain colour sprite.
  const std::shared_ptr<TSTexture>& texture() const { return texture_; }
  /// Changes the image; the size stays as it is.
  void setTexture(std::shared_ptr<TSTexture> texture) { texture_ = std::move(texture); }
  TSSize size() const { return size_; }
  void setSize(TSSize size) { size_ = size; }
  /// Which point of the sprite sits at its position, in fractions of its size; (0.5, 0.5) centres.
  TSPoint anchorPoint() const { return anchorPoint_; }
  void setAnchorPoint(TSPoint anchor) { anchorPoint_ = anchor; }
  /// The tint (or the fill of a plain colour sprite).
  TSColor color() const { return color_; }
  void setColor(TSColor color) { color_ = color; }
  /// How much of the tint to apply: 0 the image as it is, 1 tinted fully.
  float colorBlendFactor() const { return colorBlendFactor_; }
  void setColorBlendFactor(float factor) { colorBlendFactor_ = factor; }

  std::shared_ptr<TSNode> copy() const override;

 protected:
  TSSpriteNode() = default;
  TSSpriteNode(const TSSpriteNode&) = default;
  /// Sets up a sprite of a texture at its size (for subclasses' constructors).
  explicit TSSpriteNode(std::shared_ptr<TSTexture> texture);

 private:
  std::shared_ptr<TSTexture> texture_;
  TSSize size_;
  TSPoint anchorPoint_{0.5f, 0.5f};
  TSColor color_ = TSColor::white();
  float colorBlendFactor_ = 0;
};
