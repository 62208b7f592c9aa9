#pragma once

#include "app/runtime.h"

namespace velqor::app {

// Stores a configuration and, once that has worked, makes it the one in force. A file that failed to load may be one
// typo away from all the user's profiles, so it is first copied to its name with ".bkp" appended.
Status CommitConfig(Runtime& runtime, State& state, config::Config config);

}  // namespace velqor::app
