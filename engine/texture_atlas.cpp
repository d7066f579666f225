// Atlas preloading on a background thread, with the completion delivered on the main queue.
#include "engine/texture_atlas.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/main_queue.h"
#include "engine/texture.h"

namespace {

// The preload threads; joined when the process ends so none outlives what it touches.
struct PreloadThreads {
  std::mutex mutex;
  std::vector<std::thread> threads;
  ~PreloadThreads() { joinAll(); }
  void joinAll() {
    std::vector<std::thread> running;
    {
      std::lock_guard lock(mutex);
      running.swap(threads);
    }
    for (auto& thread : running) thread.join();
  }
};

PreloadThreads& preloadThreads() {
  // What the threads use is made first, so it is destroyed after they are joined.
  TSMainQueue::shared();
  TSImageProvider::shared();
  static PreloadThreads instance;
  return instance;
}

std::atomic<bool> preloadsInBackground{true};

void preload(const std::string& name, const std::function<void()>& completion) {
  if (auto provider = TSImageProvider::shared()) {
    for (const auto& image : provider->imageNamesInAtlas(name)) {
      TSTexture::textureWithImageNamed(image);
    }
  }
  if (completion) TSMainQueue::shared().post(completion);
}

}  // namespace

void TSTextureAtlas::preloadAtlasNamed(const std::string& name, std::function<void()> completion) {
  if (!preloadsInBackground) {
    preload(name, completion);
    return;
  }
  auto& threads = preloadThreads();
  std::lock_guard lock(threads.mutex);
  threads.threads.emplace_back(
      [name, completion = std::move(completion)] { preload(name, completion); });
}

void TSTextureAtlas::setPreloadsInBackground(bool background) {
  preloadsInBackground = background;
}

void TSTextureAtlas::waitForPreloads() {
  preloadThreads().joinAll();
}
