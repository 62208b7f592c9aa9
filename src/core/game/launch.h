#pragma once

#include <cstdint>

#include "base/errors/result.h"
#include "core/game/inspect.h"

namespace velqor::game {

inline constexpr NamedError ErrGameRunning{"ORVIK is currently running"};  // for either game

// Whether any process has the name of the game's executable, wherever its file lies.
Result<bool> IsRunningInfo(const Info& info);

// Whether the game whose executable lies in that folder runs, as IsRunningInfo tells; false when none lies there.
Result<bool> RunsIn(std::string_view dir);

// Starts the game, unless it runs already, and gives its process id. The game outlives the launcher.
Result<uint32_t> Launch(const Info& info);

}  // namespace velqor::game
