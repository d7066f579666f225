// The game in the browser: the same application as the desktop program, run one frame per
// animation frame of the page. The page passes its options as arguments (--device tablet,
// --service URL from its ?service= query).
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_client.h"
#include "app/app_delegate.h"
#include "app/default_context.h"
#include "app/game_recording.h"
#include "app/game_view_controller.h"
#include "app/menu_view_controller.h"
#include "app/recording_library.h"
#include "app/service_screens.h"
#include "app/watch_kept.h"
#include "app/web/debug_hook.h"
#include "engine/device.h"
#include "engine/settings_store.h"
#include "engine/texture_atlas.h"
#include "engine/touch.h"
#include "online/service_protocol.h"
#include "platform/assets/asset_image_provider.h"
#include "platform/backends.h"
#include "platform/data_dir.h"
#include "platform/gameservice/service_choice.h"
#include "platform/sdl/frame_loop.h"
#include "platform/sdl/text_measurer.h"
#include "platform/social/web_share_service.h"
#include "platform/ui/sdl_canvas.h"
#include "platform/web/browser_page.h"
#include "platform/web/page_text_field.h"

namespace {

// Everything the page keeps between frames; it lives until the page goes away.
struct TSWebGame {
  std::shared_ptr<TSAssetImageProvider> images;
  std::unique_ptr<TSWindow> window;
  std::shared_ptr<TSFontLibrary> fonts;
  std::unique_ptr<TSSceneRenderer> renderer;
  std::shared_ptr<TSScreenStack> stack;
  std::unique_ptr<TSAppDelegate> delegate;
  std::unique_ptr<TSSdlCanvas> canvas;
  std::unique_ptr<TSApplicationClient> client;
  std::unique_ptr<TSFrameLoop> loop;
  std::unique_ptr<TSPageTextField> textField;
};

bool openDisplay(TSWebGame& game, bool tablet) {
  game.images = TSAssetImageProvider::forThisDevice();
  TSImageProvider::setShared(game.images);
  TSWindowOptions options;
  options.scenePoints = tablet ? TSSizeMake(768, 1024) : TSSizeMake(320, 568);
  options.pixelsPerPoint = TSPagePixelsPerPoint(options.scenePoints.width);
  options.highDensity = true;
  std::string error;
  game.window = TSWindow::open(options, &error);
  if (!game.window) {
    std::fprintf(stderr, "tessilo: cannot open the window (%s)\n", error.c_str());
    return false;
  }
  TSReportPageRenderer(game.window->sdlRenderer());
  game.fonts = std::make_shared<TSFontLibrary>();
  TSTextMeasurer::setShared(
      std::make_shared<TSSdlTextMeasurer>(game.fonts, game.window->pixelsPerPoint()));
  game.renderer = std::make_unique<TSSceneRenderer>(
      game.window->sdlRenderer(), game.window->pixelsPerPoint(), game.images, game.fonts);
  return true;
}

// The server the page names (--service), else the "ServiceURL" setting, as on the desktop;
// an address that is not http(s) leaves the game on the local service.
std::optional<std::string> chosenServiceURL(int argc, char** argv) {
  std::optional<std::string> given;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--service") given = argv[i + 1];
  auto url = TSChosenServiceURL(given, *TSSettingsStore::installed());
  if (url && !TSIsServiceURL(*url)) {
    std::fprintf(stderr, "tessilo: %s is not an http(s) address; the local service is used\n",
                 url->c_str());
    return std::nullopt;
  }
  return url;
}

// The entry of a shared link (--watch BOARD/PLAYERID), if the page was opened on one.
std::optional<TSLeaderboardScore> watchedEntry(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) != "--watch") continue;
    if (auto parsed = TSParseWatchValue(argv[i + 1])) {
      TSLeaderboardScore entry;
      entry.leaderboardID = parsed->first;
      entry.playerID = parsed->second;
      return entry;
    }
  }
  return std::nullopt;
}

void startApplication(TSWebGame& game, const std::optional<std::string>& serviceURL,
                      const std::optional<TSLeaderboardScore>& watched) {
  game.stack = std::make_shared<TSScreenStack>(game.window->scenePoints());
  TSAppDelegate::Services services;
  services.serviceUI = std::make_shared<TSServiceScreens>(game.stack);
  services.onlineService =
      TSMakeOnlineService(serviceURL, TSDataDirectory(), services.serviceUI, TSProcessMainQueue());
  TSSendScoresWithRecordings(services.onlineService);
  services.socialService = std::make_shared<TSWebShareService>(TSSettingsStore::installed());
  game.delegate = std::make_unique<TSAppDelegate>(game.stack, services);
  game.delegate->applicationDidFinishLaunching();
  game.stack->setRoot(TSMenuViewController::create(
      [] { return TSGameViewController::create(TSRecordingLibrary::inDataFolder()); }));
  game.canvas = std::make_unique<TSSdlCanvas>(*game.renderer, game.fonts);
  game.client = std::make_unique<TSApplicationClient>(*game.canvas, game.stack, *game.delegate);
  game.client->setEscapeCloses(false);
  game.textField = std::make_unique<TSPageTextField>(game.stack);
  game.loop =
      std::make_unique<TSFrameLoop>(*game.window, *game.renderer, *game.client, TSRunOptions{});
  // A shared link plays its game over the menu; the recording needs no account.
  if (watched && services.onlineService)
    TSWatchKeptRecording(game.stack, services.onlineService, *watched);
}

}  // namespace

int main(int argc, char** argv) {
  // The browser has no background threads: the atlas loads on the main thread at start-up.
  TSTextureAtlas::setPreloadsInBackground(false);
  TSPrepareBrowserPage();
  const TSInstalledBackends backends = TSInstallBackends(argc, argv, TSAudioBackendOpenAL);
  auto* game = new TSWebGame;  // the page's frames use it until the page closes
  if (!openDisplay(*game, backends.deviceClass == TSDeviceClassTablet)) return 1;
  startApplication(*game, chosenServiceURL(argc, argv), watchedEntry(argc, argv));
  TSInstallDebugHook(game->stack);
  TSRunInBrowserPage(*game->loop, *game->client, [game] { game->textField->afterFrame(); });
  return 0;
}
