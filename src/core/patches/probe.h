#pragma once

#include <functional>

#include "base/errors/result.h"

namespace velqor::patches {

inline constexpr NamedError ErrPatchesLocked{"ORVIK is running; patch files cannot be changed"};  // for either game

// Tells whether the game runs. Without a probe it counts as stopped.
using GameRunningProbe = std::function<Result<bool>()>;

// Comes before every change to a game's files. Fails with ErrPatchesLocked while the game runs, and also when the probe
// cannot tell.
Status CheckGameStopped(const GameRunningProbe& gameRunning);

}  // namespace velqor::patches
