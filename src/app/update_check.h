#pragma once

#include "app/runtime.h"

// Where the catalog comes from: the cache, or a check with the catalog service.
namespace velqor::app {

// Loads the cached catalog of the configured address and channel, when there is one. A failure is only logged.
void LoadCachedCatalog(Runtime& runtime, State& state);

// Starts a check when the configuration asks for one at start-up. A refusal is only logged.
void CheckUpdatesOnStartup(Runtime& runtime, State& state);

}  // namespace velqor::app
