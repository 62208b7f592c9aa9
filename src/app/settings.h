#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "app/runtime.h"

namespace velqor::app {

// One change of the player's to a configuration.
using ConfigEdit = std::function<Status(config::Config&)>;

// Makes the change to what config.json holds, saves that and applies it to the running application, so that what
// another launcher or an editor saved since is kept and comes into view. `done` goes on the message line, unless the
// save leaves a message of its own there. Holds the operation lock.
Status ChangeSettings(Runtime& runtime, const ConfigEdit& edit, std::optional<std::string_view> done);

}  // namespace velqor::app
