#pragma once

#include "app/runtime.h"

namespace velqor::app {

// Followed by the copy's path, on the message line until the player does something else.
inline constexpr std::string_view KeptConfigMessage = "The unreadable configuration was kept as: ";

// Stores a configuration and, once that has worked, makes it the one in force. A file that failed to load may be one
// typo away from all the user's profiles, and so may one that the player edited by hand while the window was open. So
// what the file held at the start, when it did not load, and what it holds now, when it cannot be loaded, are first
// copied to its name with ".bkp" appended, or, when that holds other bytes already, with ".2.bkp" and so on. Tells
// whether it kept such a copy, which it names on the message line.
Result<bool> CommitConfig(Runtime& runtime, State& state, config::Config config);

}  // namespace velqor::app
