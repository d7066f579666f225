// The game program: opens the window for the device class, starts the application and shows
// the main menu; runs until the window closes.
//   tessilo [--device phone|tablet] [--screenshot FILE --frames N] [--input FILE]
//           [--scale 1|2] [--software] [--describe FILE] [--demo] [--service URL]
// --demo runs the front end's demo scene instead of the game.
// --service names the online service (else the "ServiceURL" setting, else the local one).
// --describe writes, at the last frame, the texts and images the screen shows (tests read it).
// A scripted run (--frames) ends as if the window were closed, so its game is saved.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/app_client.h"
#include "app/app_delegate.h"
#include "app/default_context.h"
#include "app/game/demo_client.h"
#include "app/game/demo_scene.h"
#include "app/game_recording.h"
#include "app/game_view_controller.h"
#include "app/menu_view_controller.h"
#include "app/recording_library.h"
#include "app/service_screens.h"
#include "engine/audio.h"
#include "engine/clock.h"
#include "engine/device.h"
#include "engine/main_queue.h"
#include "engine/multiline_label_node.h"
#include "engine/settings_store.h"
#include "engine/texture_atlas.h"
#include "engine/touch.h"
#include "model/helpers.h"
#include "platform/assets/asset_image_provider.h"
#include "platform/assets/asset_paths.h"
#include "platform/audio/openal_audio_engine.h"
#include "platform/backends.h"
#include "platform/data_dir.h"
#include "platform/gameservice/service_choice.h"
#include "platform/program_info.h"
#include "platform/sdl/frame_loop.h"
#include "platform/sdl/text_measurer.h"
#include "platform/social/web_share_service.h"
#include "platform/ui/sdl_canvas.h"
#include "replay/recording.h"

namespace {

constexpr const char* kUsage =
    "usage: tessilo [--device phone|tablet] [--screenshot FILE --frames N] [--input FILE]\n"
    "               [--scale 1|2] [--software] [--describe FILE] [--demo] [--service URL]\n";

// The game's own options; the rest of the arguments are the window's.
struct TSAppOptions {
  std::string describeFile;
  bool demo = false;
  std::optional<std::string> serviceURL;
};

std::vector<std::string> takeAppOptions(std::vector<std::string> args, TSAppOptions* app) {
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--describe" && i + 1 < args.size())
      app->describeFile = args[++i];
    else if (args[i] == "--service" && i + 1 < args.size())
      app->serviceURL = args[++i];
    else if (args[i] == "--demo")
      app->demo = true;
    else
      rest.push_back(args[i]);
  }
  return rest;
}

// A counted run's clock follows its frames from the time it starts, as its scene does, for as
// long as this lives.
class TSCountedRunClock {
 public:
  explicit TSCountedRunClock(const TSRunOptions& options) {
    if (options.frames <= 0) return;
    clock_ = std::make_shared<TSManualClock>(0, TSSystemClock().timeIntervalSinceReferenceDate());
    TSClock::setShared(clock_);
  }
  ~TSCountedRunClock() {
    if (clock_) TSClock::setShared(nullptr);
  }
  TSCountedRunClock(const TSCountedRunClock&) = delete;
  TSCountedRunClock& operator=(const TSCountedRunClock&) = delete;
  const std::shared_ptr<TSManualClock>& clock() const { return clock_; }

 private:
  std::shared_ptr<TSManualClock> clock_;
};

// Runs the loop, after loading the replay of --input when there is one.
int runLoop(TSFrameLoop& loop, const TSRunOptions& options, const TSCountedRunClock& clock) {
  loop.setFrameClock(clock.clock());
  if (options.input) {
    auto script = TSLoadInputScript(*options.input);
    if (!script) return 1;
    loop.setScript(std::move(*script));
  }
  return loop.run();
}

// What the game and the demo both draw with; installs the image provider and text measurer.
struct TSDisplay {
  std::shared_ptr<TSAssetImageProvider> images;
  std::unique_ptr<TSWindow> window;
  std::shared_ptr<TSFontLibrary> fonts;
};

std::optional<TSDisplay> openDisplay(const TSRunOptions& options) {
  TSDisplay display;
  // First, so that fontconfig loads its configuration while the window opens.
  display.fonts = std::make_shared<TSFontLibrary>();
  display.images = TSAssetImageProvider::forThisDevice();
  TSImageProvider::setShared(display.images);
  TSWindowOptions windowOptions;
  windowOptions.scenePoints = options.tablet ? TSSizeMake(768, 1024) : TSSizeMake(320, 568);
  windowOptions.pixelsPerPoint = options.pixelsPerPoint;
  windowOptions.softwareRenderer = options.softwareRenderer;
  windowOptions.hidden = options.screenshot.has_value();
  windowOptions.frame = TSStoredWindowFrame(TSSettingsStore::standard());
  std::string error;
  display.window = TSWindow::open(windowOptions, &error);
  if (!display.window) {
    std::fprintf(stderr, "tessilo: cannot open the window (%s)\n", error.c_str());
    return std::nullopt;
  }
  TSTextMeasurer::setShared(
      std::make_shared<TSSdlTextMeasurer>(display.fonts, display.window->pixelsPerPoint()));
  return display;
}

int runDemo(TSRunOptions options, const TSInstalledBackends& backends) {
  options.tablet = backends.deviceClass == TSDeviceClassTablet;
  const TSCountedRunClock clock(options);
  auto display = openDisplay(options);
  if (!display) return 1;
  auto& images = display->images;
  auto& window = display->window;
  auto& fonts = display->fonts;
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
  TSDemoClient client(view, *renderer, dispatcher);
  TSFrameLoop loop(*window, *renderer, client, options);
  const int code = runLoop(loop, options, clock);

  dispatcher.removeAllDelegates();
  view.presentScene(nullptr);
  TSTextureAtlas::waitForPreloads();
  TSAudioEngine::setShared(nullptr);
  TSTextMeasurer::setShared(nullptr);
  TSImageProvider::setShared(nullptr);
  return code;
}

int runGame(const TSRunOptions& options, const TSAppOptions& app) {
  const TSCountedRunClock clock(options);
  const std::string& describeFile = app.describeFile;
  auto display = openDisplay(options);
  if (!display) return 1;
  auto& images = display->images;
  auto& window = display->window;
  auto& fonts = display->fonts;
  TSSceneRenderer renderer(window->sdlRenderer(), window->pixelsPerPoint(), images, fonts);

  auto stack = std::make_shared<TSScreenStack>(window->scenePoints());
  TSAppDelegate::Services services;
  services.serviceUI = std::make_shared<TSServiceScreens>(stack);
  services.onlineService =
      TSMakeOnlineService(TSChosenServiceURL(app.serviceURL, *TSSettingsStore::installed()),
                          TSDataDirectory(), services.serviceUI, TSProcessMainQueue());
  TSSendScoresWithRecordings(services.onlineService);
  services.socialService = std::make_shared<TSWebShareService>(TSSettingsStore::installed());
  TSAppDelegate delegate(stack, services);
  delegate.applicationDidFinishLaunching();
  // The main layout: the menu first, the game screen behind its play button.
  stack->setRoot(TSMenuViewController::create(
      [] { return TSGameViewController::create(TSRecordingLibrary::inDataFolder()); }));

  TSSdlCanvas canvas(renderer, fonts);
  TSApplicationClient client(canvas, stack, delegate);
  if (!describeFile.empty()) client.setDescriptionFile(describeFile);
  TSFrameLoop loop(*window, renderer, client, options);
  const int code = runLoop(loop, options, clock);

  stack->setRoot(nullptr);
  TSTouchDispatcher::sharedDispatcher().removeAllDelegates();
  TSTextureAtlas::waitForPreloads();
  TSMainQueue::shared().runPending();
  TSRatingPrompt::setShared(nullptr);
  TSTextMeasurer::setShared(nullptr);
  TSImageProvider::setShared(nullptr);
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (const auto code = TSAnswerInfoOption(args, kUsage, TSVersionLine(TSBuildIdentity("tessilo"))))
    return *code;
  std::string error;
  TSAppOptions app;
  auto options = TSParseRunOptions(takeAppOptions(args, &app), &error);
  if (!options) {
    std::fprintf(stderr, "tessilo: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  // One game per data folder: a second would overwrite the first one's settings.
  std::string busy;
  const std::shared_ptr<TSDataFolderLock> dataLock =
      TSDataFolderLock::acquire(TSDataDirectory(), &busy);
  if (!dataLock) {
    std::fprintf(stderr, "tessilo: %s\n", busy.c_str());
    return 1;
  }
  // Settings file, device class (--device, else the setting, else phone) and OpenAL audio.
  const TSInstalledBackends backends = TSInstallBackends(argc, argv, TSAudioBackendOpenAL);
  backends.settings->setFolderLock(dataLock);
  if (options->tablet) TSSetDeviceClass(TSDeviceClassTablet);
  if (app.demo) return runDemo(*options, backends);
  auto run = *options;
  run.tablet = TSIsTablet(TSAppDeviceClass());
  const int code = runGame(run, app);
  TSAudioEngine::setShared(nullptr);
  return code;
}
