// The debug hook of builds for players: nothing.
#include "app/web/debug_hook.h"

void TSInstallDebugHook(const std::shared_ptr<TSScreenStack>&) {}
