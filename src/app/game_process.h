#pragma once

#include "app/runtime.h"

// Starting the game, and knowing whether it runs.
namespace velqor::app {

patches::GameRunningProbe ProbeFor(game::Info game);

// patches::CheckGameStopped, which also marks a game that it finds as running. The state's lock must not be held.
Status RequireGameStopped(Runtime& runtime, const game::Info& game);

// Looks for the game's process once a second, until the application closes.
void MonitorGame(Runtime& runtime);

}  // namespace velqor::app
