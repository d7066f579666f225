// The demo scene as the frame loop's client: touches go to the touch dispatcher, Escape or
// closing the window ends it.
#pragma once

#include "engine/frame_client.h"
#include "engine/scene_view.h"
#include "platform/sdl/input_translator.h"
#include "platform/sdl/scene_renderer.h"

class TSDemoClient : public TSFrameClient {
 public:
  TSDemoClient(TSSceneView& view, TSSceneRenderer& renderer, TSTouchDispatcher& dispatcher)
      : view_(view), renderer_(renderer), input_(dispatcher, view.size().height) {}

  void handleInput(const TSInputEvent& event) override;
  void advance(double time, double) override { view_.advanceFrame(time); }
  void draw() override;
  bool wantsToQuit() const override { return quit_; }

 private:
  TSSceneView& view_;
  TSSceneRenderer& renderer_;
  TSInputTranslator input_;
  bool quit_ = false;
};
