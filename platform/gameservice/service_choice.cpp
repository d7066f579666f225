// The choice between the network client and the local service.
#include "platform/gameservice/service_choice.h"

#include "engine/settings_store.h"
#include "platform/gameservice/local_game_service.h"
#include "platform/gameservice/network_game_service.h"

std::optional<std::string> TSChosenServiceURL(const std::optional<std::string>& commandLine) {
  if (commandLine && !commandLine->empty()) return commandLine;
  auto setting = TSSettingsStore::standard().stringForKey(kTSServiceURLKey);
  if (setting && !setting->empty()) return setting;
  return std::nullopt;
}

std::shared_ptr<TSOnlineService> TSMakeOnlineService(const std::optional<std::string>& url,
                                                     const std::filesystem::path& dataDir,
                                                     std::weak_ptr<TSGameServiceUI> ui) {
  if (url) return TSNetworkGameService::create(*url, dataDir, std::move(ui));
  return TSLocalGameService::create(dataDir / kTSGameServiceFileName);
}
