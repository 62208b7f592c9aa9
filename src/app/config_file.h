#pragma once

#include "app/runtime.h"

namespace velqor::app {

// Followed by the copy's path, on the message line until the player does something else.
inline constexpr std::string_view KeptConfigMessage = "The unreadable configuration was kept as: ";

// Stores a configuration and, once that has worked, makes it the one in force. A file that failed to load may be one
// typo away from all the user's profiles, so what it held is first copied to its name with ".bkp" appended, or, when
// that holds another file already, with ".2.bkp" and so on.
Status CommitConfig(Runtime& runtime, State& state, config::Config config);

}  // namespace velqor::app
