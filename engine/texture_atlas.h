// Texture atlases: named groups of images that can be loaded ahead of use.
#pragma once

#include <functional>
#include <string>

/// A named group of images.
class TSTextureAtlas {
 public:
  /// Makes the textures of every image of the atlas on a background thread, then posts
  /// `completion` to the main queue.
  static void preloadAtlasNamed(const std::string& name, std::function<void()> completion);
  /// Waits for preloads under way to finish (their completions may still be queued).
  static void waitForPreloads();
  /// Where preloads run: on a background thread (the default), or at once on the calling thread
  /// where a program has no threads (the browser); the completion is posted either way.
  static void setPreloadsInBackground(bool background);
};
