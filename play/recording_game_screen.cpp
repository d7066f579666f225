// The headless game screen's bookkeeping.
#include "play/recording_game_screen.h"

// Stores each request with the fields of its kind and passes it to the handler if one is set.
// Requests are stored first, and a menu is marked as showing before that, so a handler sees the
// screen already up to date.
void TSRecordingGameScreen::blinkOverlayWithColor(TSColor color, double duration) {
  TSScreenRequest request;
  request.kind = TSScreenRequest::Blink;
  request.color = color;
  request.duration = duration;
  record(request);
}

void TSRecordingGameScreen::showGameMenuView(TSInGameViewType type, uint32_t score,
                                             uint32_t level) {
  shownView_ = type;
  TSScreenRequest request;
  request.kind = TSScreenRequest::Menu;
  request.view = type;
  request.score = score;
  request.level = level;
  record(request);
}

void TSRecordingGameScreen::record(const TSScreenRequest& request) {
  requests_.push_back(request);
  if (onRequest_) onRequest_(request);
}
