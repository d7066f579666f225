// Downloading a kept recording into the data folder and opening the replay view on it.
#include "app/watch_kept.h"

#include <filesystem>
#include <fstream>

#include "app/replay_view_controller.h"
#include "platform/data_dir.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/screen_stack.h"

void TSWatchKeptRecording(const std::weak_ptr<TSScreenStack>& weakStack,
                          const std::shared_ptr<TSOnlineService>& service,
                          const TSLeaderboardScore& entry) {
  service->loadKeptRecording(
      entry.leaderboardID, entry.playerID,
      [weakStack](const std::string& recording, std::optional<TSServiceError> error) {
        auto s = weakStack.lock();
        if (!s) return;
        const std::filesystem::path file = TSDataDirectory() / "watched" / "watching.tsr";
        std::error_code ignored;
        std::filesystem::create_directories(file.parent_path(), ignored);
        if (!error) {
          std::ofstream out(file, std::ios::binary | std::ios::trunc);
          out << recording;
          if (!out.flush())
            error = TSServiceError{TSServiceErrorUnknown, "the game could not be stored to watch"};
        }
        if (error) {
          TSAlertView::show(*s, "Watch", "The game could not be downloaded: " + error->message,
                            {{"OK", nullptr, true}});
          return;
        }
        s->present(TSReplayViewController::create(file));
      });
}
