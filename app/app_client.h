// TSApplicationClient: the application as the frame loop's client. Touches and typed text go
// to the screen stack; the window's changes become the application's lifecycle calls (focus
// lost or minimised: resign active and background; closed: resign active and terminate); each
// frame the screens advance and draw.
#pragma once

#include <memory>
#include <string>

#include "app/app_delegate.h"
#include "engine/frame_client.h"
#include "platform/ui/canvas.h"
#include "platform/ui/screen_stack.h"

class TSApplicationClient : public TSFrameClient {
 public:
  TSApplicationClient(TSCanvas& canvas, std::shared_ptr<TSScreenStack> stack,
                      TSAppDelegate& delegate);

  /// At the end of a counted run, also writes what the screen shows as text to this file.
  void setDescriptionFile(std::string file) { describeFile_ = std::move(file); }
  /// Whether an Escape that no screen takes, with nothing on top to close, closes the program
  /// (the desktop's window); a page, which has nothing to close to, does not.
  void setEscapeCloses(bool closes) { escapeCloses_ = closes; }

  void handleInput(const TSInputEvent& event) override;
  void advance(double time, double dt) override;
  void draw() override;
  /// A finger down may start something at any frame; otherwise the screens say.
  double secondsUntilChange() const override {
    return touching_ ? 0 : stack_->secondsUntilChange();
  }
  /// The end of a counted run closes the window, so its game is saved.
  void runEnded() override;
  bool wantsToQuit() const override { return quit_; }

  // The lifecycle, as the desktop drives it.
  void resignActive();
  void becomeActive();
  void enterBackground();
  void enterForeground();
  void terminate();

 private:
  void handleKey(TSInputKey key);
  void describe();

  TSCanvas& canvas_;
  std::shared_ptr<TSScreenStack> stack_;
  TSAppDelegate& delegate_;
  std::string describeFile_;
  bool active_ = true, background_ = false, quit_ = false, touching_ = false;
  bool escapeCloses_ = true;
};
