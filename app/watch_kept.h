// Watching a leaderboard entry's game: the service's kept recording is downloaded and played
// in the game's own replay view, on services of its own, so nothing of the watcher's changes.
#pragma once

#include <memory>

#include "online/online_service.h"

class TSScreenStack;

/// Downloads the entry's recording and presents the replay view on it; a download that fails
/// is said in one alert.
void TSWatchKeptRecording(const std::weak_ptr<TSScreenStack>& stack,
                          const std::shared_ptr<TSOnlineService>& service,
                          const TSLeaderboardScore& entry);
