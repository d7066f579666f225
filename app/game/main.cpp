// The game program, for now the demo: opens the window for the device class and runs the demo
// scene until the window closes or Escape is pressed.
//   tessilo [--device phone|tablet] [--screenshot FILE --frames N] [--input FILE]
//           [--scale 1|2] [--software]
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/game/demo_scene.h"
#include "engine/audio.h"
#include "engine/device.h"
#include "engine/multiline_label_node.h"
#include "engine/scene_view.h"
#include "engine/texture_atlas.h"
#include "engine/touch.h"
#include "platform/assets/asset_image_provider.h"
#include "platform/backends.h"
#include "platform/sdl/frame_loop.h"
#include "platform/sdl/text_measurer.h"

namespace {

constexpr const char* kUsage =
    "usage: tessilo [--device phone|tablet] [--screenshot FILE --frames N] [--input FILE]\n"
    "               [--scale 1|2] [--software]\n";

bool loadScript(const std::string& file, TSFrameLoop& loop) {
  std::ifstream in(file);
  if (!in) {
    std::fprintf(stderr, "tessilo: cannot read %s\n", file.c_str());
    return false;
  }
  std::vector<std::string> errors;
  loop.setScript(TSParseInputScript(in, &errors));
  for (const auto& e : errors) std::fprintf(stderr, "tessilo: %s: %s\n", file.c_str(), e.c_str());
  return true;
}

int runDemo(TSRunOptions options, const TSInstalledBackends& backends) {
  options.tablet = backends.deviceClass == TSDeviceClassTablet;
  auto images = TSAssetImageProvider::forThisDevice();
  TSImageProvider::setShared(images);
  TSWindowOptions windowOptions;
  windowOptions.scenePoints = options.tablet ? TSSizeMake(768, 1024) : TSSizeMake(320, 568);
  windowOptions.pixelsPerPoint = options.pixelsPerPoint;
  windowOptions.softwareRenderer = options.softwareRenderer;
  windowOptions.hidden = options.screenshot.has_value();
  std::string error;
  auto window = TSWindow::open(windowOptions, &error);
  if (!window) {
    std::fprintf(stderr, "tessilo: cannot open the window (%s)\n", error.c_str());
    return 1;
  }
  auto fonts = std::make_shared<TSFontLibrary>();
  TSTextMeasurer::setShared(std::make_shared<TSSdlTextMeasurer>(fonts, window->pixelsPerPoint()));
  auto renderer = std::make_shared<TSSceneRenderer>(window->sdlRenderer(), window->pixelsPerPoint(),
                                                    images, fonts);
  // The engine makes the atlas's textures in the background; the renderer then loads their
  // pixels on the main thread, where SDL wants them.
  TSTextureAtlas::preloadAtlasNamed("GameAssets",
                                    [weak = std::weak_ptr<TSSceneRenderer>(renderer)] {
                                      if (auto r = weak.lock()) r->images().loadAtlas();
                                    });
  TSSceneView view(window->scenePoints());
  auto scene = TSDemoScene::create(options.tablet);
  view.presentScene(scene);
  auto& dispatcher = TSTouchDispatcher::sharedDispatcher();
  dispatcher.addTargetedDelegate(scene->touchHandler(), 0, true);
  const TSWindow& w = *window;
  TSInputTranslator input(dispatcher,
                          {[&w](float x, float y) { return w.scenePointFromWindow(x, y); },
                           [&w](float x, float y) { return w.scenePointFromNormalised(x, y); }});
  TSFrameLoop loop(*window, *renderer, view, input);
  int code = 0;
  if (options.input && !loadScript(*options.input, loop)) code = 1;
  if (code == 0) code = loop.run(options);

  dispatcher.removeAllDelegates();
  view.presentScene(nullptr);
  TSTextureAtlas::waitForPreloads();
  TSAudioEngine::setShared(nullptr);
  TSTextMeasurer::setShared(nullptr);
  TSImageProvider::setShared(nullptr);
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto options = TSParseRunOptions(std::vector<std::string>(argv + 1, argv + argc), &error);
  if (!options) {
    std::fprintf(stderr, "tessilo: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  // Settings file, device class (--device, else the setting, else phone) and OpenAL audio.
  const TSInstalledBackends backends = TSInstallBackends(argc, argv, TSAudioBackendOpenAL);
  return runDemo(*options, backends);
}
