// Watching a leaderboard entry's game: the service's kept recording is downloaded and played
// in the game's own replay view, on services of its own, so nothing of the watcher's changes.
// Sharing one posts the link of the browser page that plays it.
#pragma once

#include <memory>

#include "online/online_service.h"

class TSScreenStack;

/// Downloads the entry's recording and presents the replay view on it; a download that fails
/// is said in one alert.
void TSWatchKeptRecording(const std::weak_ptr<TSScreenStack>& stack,
                          const std::shared_ptr<TSOnlineService>& service,
                          const TSLeaderboardScore& entry);

/// Asks which network to post on, then opens its compose sheet with the entry's text and `link`
/// (the page that plays the entry's game). `own`: the entry is the player's.
void TSShareKeptRecording(TSScreenStack& stack, const TSLeaderboardScore& entry,
                          const std::string& link, bool own);
