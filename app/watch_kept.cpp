// Downloading a kept recording into the data folder and opening the replay view on it.
#include "app/watch_kept.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/replay_view_controller.h"
#include "app/share_texts.h"
#include "platform/data_dir.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/screen_stack.h"
#include "presentation/formatters.h"
#include "services/social_manager.h"

// Downloads a recorded game, stores it in a file and opens the replay view on it, or offers to
// post a link to such a game. The download answers through a callback, where a failed fetch and a
// failed write lead to the same alert. Sharing downloads nothing: its texts come from the entry,
// and the post is made from the alert's buttons.
void TSWatchKeptRecording(const std::weak_ptr<TSScreenStack>& weakStack,
                          const std::shared_ptr<TSOnlineService>& service,
                          const TSLeaderboardScore& entry) {
  service->loadKeptRecording(
      entry.leaderboardID, entry.playerID,
      [weakStack](const std::string& recording, std::optional<TSServiceError> error) {
        // The screens may be gone when the answer comes; then nothing is stored or shown.
        auto s = weakStack.lock();
        if (!s) return;
        const std::filesystem::path file = TSDataDirectory() / "watched" / "watching.tsr";
        // A folder that cannot be made shows up below as a failed write.
        std::error_code ignored;
        std::filesystem::create_directories(file.parent_path(), ignored);
        if (!error) {
          std::ofstream out(file, std::ios::binary | std::ios::trunc);
          out << recording;
          // Flushing brings out write errors before the replay opens the file.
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

void TSShareKeptRecording(TSScreenStack& stack, const TSLeaderboardScore& entry,
                          const std::string& link, bool own) {
  const std::string name = entry.alias.empty() ? entry.playerID : entry.alias;
  // Clamped before narrowing: -5 becomes 0 and 5000000000 becomes 4294967295 instead of wrapping.
  const auto score = static_cast<uint32_t>(std::clamp<int64_t>(entry.value, 0, UINT32_MAX));
  // Captures copies, as a button may be pressed after this function has returned.
  auto post = [name, score, link, own](bool twitter) {
    auto social = TSSocialManager::sharedManager();
    if (twitter)
      social->postOnTwitter(TSWatchTwitterText(name, score, own), link);
    else
      social->postOnFacebook(TSWatchFacebookText(name, score, own), link);
  };
  // Escape and Cancel post nothing: the two networks are the suggested choices.
  const std::string whose = own ? std::string("Your") : name + "'s";
  TSAlertView::show(
      stack, "Share",
      whose + " game of " + TSFormattedScore(score) + ", as a link to the page that plays it.",
      {{"Twitter", [post] { post(true); }, true},
       {"Facebook", [post] { post(false); }, true},
       {"Cancel", nullptr, false}});
}
