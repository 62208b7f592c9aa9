#pragma once

#include <functional>
#include <span>
#include <string>

#include "app/app.h"
#include "base/errors/result.h"

namespace velqor::launcher {

// Shows the application until the user is done with it, or a restart is pending.
using ShowApp = std::function<Status(app::App&)>;

// Gets the interface ready to show, such as its window, which takes a while; it runs while the App opens.
using Interface = std::function<Result<ShowApp>()>;

// All that the process does, as the launcher or as the helper of its update. Returns the exit code; a failure has then
// been shown in an error box.
int Run(std::span<const std::string> arguments, const Interface& prepareInterface);

}  // namespace velqor::launcher
