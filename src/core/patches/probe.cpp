/*
 * Turns the probe's answer into a status; an empty probe is skipped, since calling an empty
 * std::function throws.
 */
#include "core/patches/probe.h"

namespace velqor::patches {

Status CheckGameStopped(const GameRunningProbe& gameRunning) {
  if (gameRunning && TRY(gameRunning(), "check running game")) return ErrPatchesLocked;
  return {};
}

}  // namespace velqor::patches
