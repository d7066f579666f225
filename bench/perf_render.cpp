// Drawing frames of the real game scene with SDL's software renderer at 2 pixels per point, on a
// phone and on a tablet: a board at rest, and a busy one (a row sliding mid-drag with its
// wrap-around clones showing, a figure falling, score pop-ups and the display), the scene played
// a frame between two draws. Each is drawn whole (cached:0) and through the scene cache.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "instruction_count.h"
#include "model/board.h"
#include "model/slot_geometry.h"
#include "platform/sdl/font_library.h"
#include "platform/sdl/scene_renderer.h"
#include "platform/sdl/window.h"
#include "play/headless_driver.h"
#include "tests/helpers/headless_scene.h"

namespace {

bool resting(const TSGameScene& scene) {
  return scene.state() == TSGameStateMatching && !scene.boardLocked() && !scene.gamePaused();
}

// Plays the scene into its busiest moment: matches removed with pop-ups, a figure falling and
// a row held halfway through a drag.
void makeBusy(TSHeadlessDriver& driver) {
  auto& scene = *driver.scene();
  scene.forceSpawn();
  driver.run(0.3);
  const TSPoint start = positionOfSlot(driver.context().deviceClass, SlotPositionMake(0, 4));
  driver.touchDown(start);
  for (int i = 1; i <= 8; ++i) {
    driver.touchMove({start.x + 5.0f * static_cast<float>(i), start.y});
    driver.step();
  }
}

size_t nodeCount(const TSNode& node) {
  size_t count = 1;
  for (const auto& child : node.children()) count += nodeCount(*child);
  return count;
}

// The board is drawn only while the game is on: a scene that reached game over (a board too
// full for the device) would measure the game-over screen instead.
bool boardShown(const TSGameScene& scene) {
  return scene.state() != TSGameStateGameOver && !scene.board()->isHidden();
}

constexpr int kScale = 2;
// A busy scene is made afresh every this many frames, before its figure lands and the row's
// drag ends; a board at rest stays at rest.
constexpr int kBusyFrames = 30;

// A fresh scene on the stored board, at rest, or played into its busiest moment.
void prepareScene(TSHeadlessDriver& driver, bool tablet, bool busy) {
  if (driver.isTouching()) driver.touchUp();
  TSGameContext context = TSHeadlessTestContext(3, tablet);
  storeBusyBoard(*context.settings, tablet);
  driver.setContext(context);
  driver.startScene();
  driver.runUntil([&] { return resting(*driver.scene()); }, 20);
  if (busy) makeBusy(driver);
}

// One frame of play between two draws (not timed): at rest nothing moves; in a busy scene the
// held row slides to and fro and the figure falls.
void playFrame(TSHeadlessDriver& driver, bool busy, int frame) {
  if (busy) {
    const TSPoint start = positionOfSlot(driver.context().deviceClass, SlotPositionMake(0, 4));
    driver.touchMove({start.x + 40.0f + (frame % 2 == 0 ? 5.0f : -5.0f), start.y});
  }
  driver.step();
}

// Frames played and drawn one after the other into `sdl`, the drawing timed; with `cached`
// off the scene cache is off and every frame is drawn whole, as the baseline.
void drawFrames(benchmark::State& state, TSHeadlessDriver& driver, bool tablet, bool busy,
                bool cached, SDL_Renderer* sdl) {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(sdl, &width, &height);
  const double pixels = static_cast<double>(width) * height;
  double redrawn = 0;
  {
    TSSceneRenderer renderer(
        sdl, kScale,
        std::make_shared<TSAssetImageProvider>(TSAssetDirectory() / "GameAssets", tablet),
        std::make_shared<TSFontLibrary>());
    renderer.setCachesScenes(cached);
    // A few frames first: the textures, the text and the steady tints' copies are made once.
    for (int i = 0; i < 3; ++i) {
      renderer.drawScene(*driver.scene());
      renderer.endFrame();
    }
    int frame = 0;
    for (auto _ : state) {
      state.PauseTiming();
      if (busy && ++frame % kBusyFrames == 0) prepareScene(driver, tablet, busy);
      playFrame(driver, busy, frame);
      state.ResumeTiming();
      TSCountedWork counted;
      renderer.drawScene(*driver.scene());
      SDL_RenderPresent(sdl);
      renderer.endFrame();
      benchmark::ClobberMemory();
      redrawn += cached ? static_cast<double>(renderer.lastRedrawnPixels()) : pixels;
    }
  }
  state.counters["nodes"] = static_cast<double>(nodeCount(*driver.scene()));
  state.counters["orbs"] = static_cast<double>(driver.scene()->board()->orbs().size());
  // The share of the target's pixels drawn again, on average.
  state.counters["redrawn"] = redrawn / static_cast<double>(state.iterations()) / pixels;
}

// A fresh scene, checked to show the board it should.
bool preparedScene(benchmark::State& state, TSHeadlessDriver& driver, bool tablet, bool busy) {
  prepareScene(driver, tablet, busy);
  if (boardShown(*driver.scene()) && (busy || resting(*driver.scene()))) return true;
  state.SkipWithError("the scene is not on the board it should show");
  return false;
}

// Into a surface through SDL's software renderer, as the game draws with --software.
void drawFrames(benchmark::State& state, bool tablet, bool busy) {
  TSHeadlessDriver driver(TSHeadlessTestContext(3, tablet));
  if (!preparedScene(state, driver, tablet, busy)) return;
  const TSSize size = driver.scene()->size();
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(size.width) * kScale,
                                                       static_cast<int>(size.height) * kScale, 32,
                                                       SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
  drawFrames(state, driver, tablet, busy, state.range(0) != 0, sdl);
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(target);
  if (driver.isTouching()) driver.touchUp();
}

// Into a hidden window of the display (run under Xvfb), with SDL's software renderer or its
// OpenGL one (Mesa's llvmpipe where there is no graphics card), presenting without waiting for
// the display. Wall time: llvmpipe draws on threads of its own.
void drawWindowFrames(benchmark::State& state, bool busy) {
  const bool openGL = state.range(0) != 0;
  const bool cached = state.range(1) != 0;
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, openGL ? "opengl" : "software");
  TSHeadlessDriver driver(TSHeadlessTestContext(3, true));
  if (!preparedScene(state, driver, true, busy)) return;
  TSWindowOptions options;
  options.scenePoints = driver.scene()->size();
  options.pixelsPerPoint = kScale;
  options.hidden = true;
  options.softwareRenderer = !openGL;
  std::string error;
  auto window = TSWindow::open(options, &error);
  SDL_RendererInfo info;
  if (!window || SDL_GetRendererInfo(window->sdlRenderer(), &info) != 0 ||
      std::string(info.name) != (openGL ? "opengl" : "software")) {
    state.SkipWithError(("no such renderer here: " + error).c_str());
    return;
  }
  drawFrames(state, driver, true, busy, cached, window->sdlRenderer());
  if (driver.isTouching()) driver.touchUp();
}

void BM_DrawRestingFramePhone2x(benchmark::State& state) {
  drawFrames(state, false, false);
}
void BM_DrawRestingFrameTablet2x(benchmark::State& state) {
  drawFrames(state, true, false);
}
void BM_DrawBusyFramePhone2x(benchmark::State& state) {
  drawFrames(state, false, true);
}
void BM_DrawBusyFrameTablet2x(benchmark::State& state) {
  drawFrames(state, true, true);
}
void BM_DrawRestingWindowTablet2x(benchmark::State& state) {
  drawWindowFrames(state, false);
}
void BM_DrawBusyWindowTablet2x(benchmark::State& state) {
  drawWindowFrames(state, true);
}

}  // namespace

BENCHMARK(BM_DrawRestingFramePhone2x)
    ->ArgName("cached")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawRestingFrameTablet2x)
    ->ArgName("cached")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawBusyFramePhone2x)
    ->ArgName("cached")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawRestingWindowTablet2x)
    ->ArgNames({"opengl", "cached"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawBusyWindowTablet2x)
    ->ArgNames({"opengl", "cached"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawBusyFrameTablet2x)
    ->ArgName("cached")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
