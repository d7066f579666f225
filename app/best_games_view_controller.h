// TSBestGamesViewController: the menu's list of the best recorded games of this device class,
// each of which can be watched again.
#pragma once

#include <memory>
#include <vector>

#include "app/recording_library.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/view_controller.h"

/// The best games screen.
class TSBestGamesViewController : public TSViewController {
 public:
  /// A list of the best games in this folder.
  static std::shared_ptr<TSBestGamesViewController> create(TSRecordingLibrary library);

  void loadView() override;
  /// Escape leaves as BACK does.
  bool goBack() override {
    onCloseTapped();
    return true;
  }
  /// Watches the game of row `index`.
  void onGameTapped(size_t index);
  void onCloseTapped();

  const std::vector<TSRecordingInfo>& games() const { return games_; }
  const std::vector<std::shared_ptr<TSButton>>& rows() const { return rows_; }

 protected:
  explicit TSBestGamesViewController(TSRecordingLibrary library) : library_(std::move(library)) {}

 private:
  TSRecordingLibrary library_;
  std::vector<TSRecordingInfo> games_;
  std::vector<std::shared_ptr<TSButton>> rows_;
};
