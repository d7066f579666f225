// Start-up wiring: hands the managers their online service, posting service and presenter.
#pragma once

#include <memory>

#include "engine/online_service.h"
#include "platform/gameservice/local_game_service.h"

/// Gives the high score, achievements and social managers the local game service of the data
/// folder, the desktop's posting service and the presenter of their screens. Call it before the
/// managers' `initialize`. Returns the game service.
std::shared_ptr<TSLocalGameService> TSInstallLocalServices(std::shared_ptr<TSGameServiceUI> ui);
