#pragma once

#include <memory>
#include <mutex>
#include <utility>

#include "app/state.h"
#include "app/workers.h"
#include "core/config/paths.h"
#include "core/logging/logger.h"
#include "platform/locks/guarded.h"
#include "update/updater/service.h"

namespace velqor::app {

// What an App is made of. Locks are taken in the order in which they stand here.
struct Runtime {
  Runtime(config::Paths paths, std::shared_ptr<logging::Logger> log)
      : Paths(std::move(paths)), Log(std::move(log)), Updater(Paths, Log) {}

  const config::Paths Paths;
  const std::shared_ptr<logging::Logger> Log;
  updater::Service Updater;

  // Held throughout by the operations that act on the game or the settings, so that what they have checked still holds
  // after they let go of the state for slow work. Background threads never take it.
  std::mutex Operation;

  std::mutex Scanning;
  locks::Guarded<app::State> State;

  cancel::Source Root;  // cancelled by Close
  app::Workers Workers;
};

}  // namespace velqor::app
