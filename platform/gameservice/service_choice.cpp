// The choice between the network client and the local service.
#include "platform/gameservice/service_choice.h"

#include <algorithm>
#include <cctype>

#include "engine/settings_store.h"
#include "platform/gameservice/local_game_service.h"
#include "platform/gameservice/network_game_service.h"

std::optional<std::string> TSChosenServiceURL(const std::optional<std::string>& commandLine,
                                              const TSSettingsStore& settings) {
  // An empty string counts as not given, so an empty argument falls through to the setting, and an
  // empty setting to nullopt.
  if (commandLine && !commandLine->empty()) return commandLine;
  auto setting = settings.stringForKey(kTSServiceURLKey);
  if (setting && !setting->empty()) return setting;
  return std::nullopt;
}

bool TSIsServiceURL(const std::string& url) {
  std::string lower = url.substr(0, 8);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const size_t scheme = lower.rfind("http://", 0) == 0    ? 7
                        : lower.rfind("https://", 0) == 0 ? 8
                                                          : 0;
  if (scheme == 0 || url.size() == scheme || url[scheme] == '/') return false;
  return std::none_of(url.begin(), url.end(),
                      [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

std::shared_ptr<TSOnlineService> TSMakeOnlineService(const std::optional<std::string>& url,
                                                     const std::filesystem::path& dataDir,
                                                     std::weak_ptr<TSGameServiceUI> ui,
                                                     std::shared_ptr<TSMainQueue> answers) {
  // Only nullopt selects the local service; the address is not checked here.
  if (url) return TSNetworkGameService::create(*url, dataDir, std::move(ui), std::move(answers));
  return TSLocalGameService::create(dataDir / kTSGameServiceFileName, std::move(answers));
}
