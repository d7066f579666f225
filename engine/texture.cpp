// The image provider slot and the texture cache, one texture per image name.
#include "engine/texture.h"

#include <map>
#include <mutex>

namespace {

struct TextureRegistry {
  std::mutex mutex;
  std::shared_ptr<TSImageProvider> provider;
  std::map<std::string, std::shared_ptr<TSTexture>> textures;
};

TextureRegistry& registry() {
  static TextureRegistry instance;
  return instance;
}

}  // namespace

void TSImageProvider::setShared(std::shared_ptr<TSImageProvider> provider) {
  std::lock_guard lock(registry().mutex);
  registry().provider = std::move(provider);
}

std::shared_ptr<TSImageProvider> TSImageProvider::shared() {
  std::lock_guard lock(registry().mutex);
  return registry().provider;
}

std::shared_ptr<TSTexture> TSTexture::textureWithImageNamed(const std::string& name) {
  auto& r = registry();
  {
    std::lock_guard lock(r.mutex);
    if (auto it = r.textures.find(name); it != r.textures.end()) return it->second;
  }
  // Ask the provider outside the lock: it may be slow (it reads files).
  auto provider = TSImageProvider::shared();
  TSSize size = provider ? provider->imageSize(name) : TSSize{};
  std::lock_guard lock(r.mutex);
  auto [it, inserted] = r.textures.emplace(name, std::make_shared<TSTexture>(name, size));
  return it->second;
}

void TSTexture::clearCache() {
  std::lock_guard lock(registry().mutex);
  registry().textures.clear();
}

std::shared_ptr<TSTexture> TSTextureCache::textureNamed(const std::string& name) {
  {
    std::lock_guard lock(mutex_);
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
  }
  // Ask the provider outside the lock: it may be slow (it reads files).
  TSSize size = provider_ ? provider_->imageSize(name) : TSSize{};
  std::lock_guard lock(mutex_);
  auto [it, inserted] = textures_.emplace(name, std::make_shared<TSTexture>(name, size));
  return it->second;
}
