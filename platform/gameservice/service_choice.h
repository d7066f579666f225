// Which online service the game talks to: the address given with --service, else the text
// setting "ServiceURL", else the local service kept on this machine.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "online/online_service.h"

class TSSettingsStore;

/// The settings key naming a service address.
inline constexpr const char* kTSServiceURLKey = "ServiceURL";

/// The address to use, if any: the command line's first, then the setting in `settings`.
std::optional<std::string> TSChosenServiceURL(const std::optional<std::string>& commandLine,
                                              const TSSettingsStore& settings);

/// Whether `url` is an address the network client may use: http:// or https://, a host, and
/// no spaces or control characters.
bool TSIsServiceURL(const std::string& url);

/// The network client of that address, or the local service of the data folder.
std::shared_ptr<TSOnlineService> TSMakeOnlineService(const std::optional<std::string>& url,
                                                     const std::filesystem::path& dataDir,
                                                     std::weak_ptr<TSGameServiceUI> ui,
                                                     std::shared_ptr<TSMainQueue> answers);
