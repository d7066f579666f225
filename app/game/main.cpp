// Until the game's window exists: runs the engine demo headless at 60 frames per second and
// prints what happened.
#include <cstdio>

#include "engine/scene_view.h"
#include "engine_demo.h"

int main() {
  auto scene = TSEngineDemoScene::demoSceneWithSize({320, 480}, 5);
  TSSceneView view({320, 480});
  view.presentScene(scene);
  int frame = 0;
  const int kMaxFrames = 60 * 10;
  while (frame < kMaxFrames && !scene->isFinished()) view.advanceFrame(frame++ / 60.0);
  for (const auto& line : scene->events()) std::printf("%s\n", line.c_str());
  std::printf("%s after %d frames\n", scene->isFinished() ? "settled" : "still moving", frame);
  return 0;
}
