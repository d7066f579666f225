// Start-up wiring of the services' backends.
#include "platform/gameservice/install_services.h"

#include "platform/social/web_share_service.h"
#include "services/achievements_manager.h"
#include "services/scores_manager.h"
#include "services/social_manager.h"

// The two online managers share one service object, while the social manager gets its own posting
// service. The presenter is copied to the scores manager first, because the last call moves it
// away and leaves `ui` empty.
std::shared_ptr<TSLocalGameService> TSInstallLocalServices(std::shared_ptr<TSGameServiceUI> ui) {
  auto service = TSLocalGameService::create(TSLocalGameService::defaultDatabaseFile());
  auto scores = TSScoresManager::sharedManager();
  scores->setOnlineService(service);
  scores->setServiceUI(ui);
  TSAchievementsManager::sharedManager()->setOnlineService(service);
  auto social = TSSocialManager::sharedManager();
  social->setSocialService(std::make_shared<TSWebShareService>());
  social->setServiceUI(std::move(ui));
  return service;
}
