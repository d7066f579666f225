// The application's default context: the instances the program installed at start-up and the
// managers' shared instances. The screens read it; every game they start gets a context built
// from it, and no rule reads it directly.
#pragma once

#include "engine/device.h"
#include "services/game_context.h"

/// The device class the program chose (a phone when it chose none).
TSDeviceClass TSAppDeviceClass();

/// The process's main queue, as the context holds it.
std::shared_ptr<TSMainQueue> TSProcessMainQueue();

/// The program's installed services and the shared managers, as one context.
TSGameContext TSProcessGameContext();
