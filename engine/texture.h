// Textures by image name, and the provider that knows the images. Headless, a texture is only a
// name and a size; the renderer supplies the pixels through its own provider.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/geometry.h"

/// Answers what the engine needs to know of the game's images. Set once by the platform; it may
/// be asked from the atlas preload's background thread, so implementations must be thread-safe.
class TSImageProvider {
 public:
  virtual ~TSImageProvider() = default;
  /// The size in points of the named image; 0 x 0 when there is no such image.
  virtual TSSize imageSize(const std::string& name) const = 0;
  /// The names of the images that belong to an atlas (empty when unknown).
  virtual std::vector<std::string> imageNamesInAtlas(const std::string& atlas) const {
    (void)atlas;
    return {};
  }

  /// Installs the provider (null for none: every image is then 0 x 0).
  static void setShared(std::shared_ptr<TSImageProvider> provider);
  /// The installed provider, or null.
  static std::shared_ptr<TSImageProvider> shared();
};

class TSTexture;

/// One texture per image name, sizes from one provider: a game context's own, so games on
/// other threads and other device classes never share it. Thread-safe.
class TSTextureCache {
 public:
  /// A cache whose textures measure what `provider` says (null: every image is 0 x 0).
  explicit TSTextureCache(std::shared_ptr<TSImageProvider> provider)
      : provider_(std::move(provider)) {}
  /// The one texture of this image name (made on first request, then kept).
  std::shared_ptr<TSTexture> textureNamed(const std::string& name);
  const std::shared_ptr<TSImageProvider>& provider() const { return provider_; }

 private:
  std::shared_ptr<TSImageProvider> provider_;
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<TSTexture>> textures_;
};

/// One image, shared by every sprite that shows it.
class TSTexture {
 public:
  /// The one texture of this image name (made on first request, then cached).
  static std::shared_ptr<TSTexture> textureWithImageNamed(const std::string& name);
  /// Forgets the cached textures (tests, or a new provider); sprites keep theirs.
  static void clearCache();

  const std::string& imageName() const { return imageName_; }
  /// Size in points, as the image provider reported it when the texture was made.
  TSSize size() const { return size_; }

  TSTexture(std::string imageName, TSSize size) : imageName_(std::move(imageName)), size_(size) {}

 private:
  std::string imageName_;
  TSSize size_;
};
