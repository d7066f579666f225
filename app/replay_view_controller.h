// TSReplayViewController: watching a recorded game. The real scene plays the file at 1x, 2x,
// 4x or 16x, or stands still; a ring shows where the finger touched; the close button leaves at
// any moment. The replay runs in a context of its own (replay/replay_player.h), so watching
// changes no statistics, high score, achievement, tutorial state or saved game.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/view_controller.h"

class TSHeadlessDriver;
class TSReplayPlayer;
class TSReplayScreen;

/// The watching screen.
class TSReplayViewController : public TSViewController {
 public:
  /// A screen that plays the recording in this file.
  static std::shared_ptr<TSReplayViewController> create(std::filesystem::path file);
  ~TSReplayViewController() override;

  void loadView() override;
  void viewDidLoad() override;
  void update(double dt) override;
  /// A replay playing moves each frame; paused or at its end, it changes nothing.
  double secondsUntilChange() const override;
  /// Escape leaves as CLOSE does.
  bool goBack() override {
    onCloseTapped();
    return true;
  }

  /// Speeds 1, 2, 4 and 16 in turn (16 runs through a game's idle minutes).
  void onSpeedTapped();
  /// Stands still or plays on.
  void onPauseTapped();
  /// Back to the screen below.
  void onCloseTapped();

  int speed() const { return speed_; }
  bool paused() const { return paused_; }
  /// Why the file cannot be watched, or empty.
  const std::string& problem() const { return problem_; }
  /// The replayed scene's score so far.
  uint32_t score() const;
  /// Game seconds watched so far.
  double watchedSeconds() const;
  /// The scene being watched (null when the file could not be played).
  std::shared_ptr<TSScene> watchedScene() const;
  const std::shared_ptr<TSButton>& closeButton() const { return closeButton_; }
  const std::shared_ptr<TSButton>& speedButton() const { return speedButton_; }
  const std::shared_ptr<TSButton>& pauseButton() const { return pauseButton_; }
  const std::shared_ptr<TSLabel>& statusLabel() const { return statusLabel_; }
  /// The ring drawn where the finger is down.
  const std::shared_ptr<TSView>& fingerView() const { return finger_; }

 protected:
  explicit TSReplayViewController(std::filesystem::path file);

 private:
  void open();
  void showStatus();

  std::filesystem::path file_;
  std::shared_ptr<TSReplayScreen> screen_;
  std::unique_ptr<TSHeadlessDriver> driver_;
  std::shared_ptr<TSReplayPlayer> player_;
  std::shared_ptr<TSView> sceneView_, finger_;
  float sceneScale_ = 1;  ///< the game's size on the screen against the window's
  std::shared_ptr<TSButton> closeButton_, speedButton_, pauseButton_;
  std::shared_ptr<TSLabel> statusLabel_;
  std::string problem_;
  int speed_ = 1;
  bool paused_ = false;
  double due_ = 0;  // game seconds the replay should have reached
};
