// Sprites of images and of plain colours.
#include "engine/sprite_node.h"

// Builds sprites through two constructors: the named-image factories find a texture and hand it to
// spriteNodeWithTexture, while a plain colour sprite starts without one and has its fill and size
// set afterwards.
std::shared_ptr<TSSpriteNode> TSSpriteNode::spriteNodeWithImageNamed(const std::string& name) {
  return spriteNodeWithTexture(TSTexture::textureWithImageNamed(name));
}

std::shared_ptr<TSSpriteNode> TSSpriteNode::spriteNodeWithImageNamed(TSTextureCache& textures,
                                                                     const std::string& name) {
  return spriteNodeWithTexture(textures.textureNamed(name));
}

std::shared_ptr<TSSpriteNode> TSSpriteNode::spriteNodeWithTexture(
    std::shared_ptr<TSTexture> texture) {
  return std::shared_ptr<TSSpriteNode>(new TSSpriteNode(std::move(texture)));
}

std::shared_ptr<TSSpriteNode> TSSpriteNode::spriteNodeWithColor(TSColor color, TSSize size) {
  auto sprite = std::shared_ptr<TSSpriteNode>(new TSSpriteNode());
  sprite->color_ = color;
  sprite->size_ = size;
  return sprite;
}

TSSpriteNode::TSSpriteNode(std::shared_ptr<TSTexture> texture) : texture_(std::move(texture)) {
  // A null texture is accepted and leaves the size at its default.
  if (texture_) size_ = texture_->size();
}

std::shared_ptr<TSNode> TSSpriteNode::copy() const {
  // Copying the pointer shares the texture, so the image itself is not duplicated.
  auto sprite = std::shared_ptr<TSSpriteNode>(new TSSpriteNode(*this));
  sprite->copyChildrenFrom(*this);
  return sprite;
}
