// The demo scene as the frame loop's client.
#include "app/game/demo_client.h"

void TSDemoClient::handleInput(const TSInputEvent& event) {
  if (event.kind == TSInputEvent::Close ||
      (event.kind == TSInputEvent::KeyDown && event.key == TSInputKey::Escape)) {
    quit_ = true;
    return;
  }
  input_.handleEvent(event);
}

void TSDemoClient::draw() {
  if (const auto& scene = view_.scene()) renderer_.drawScene(*scene);
}
