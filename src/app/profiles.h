#pragma once

#include <string_view>

#include "base/errors/result.h"
#include "core/config/config.h"

// Edits to the game profiles of a configuration. Ids are matched without regard to case.
namespace velqor::app::profiles {

Status Select(config::Config& config, std::string_view id);

// Replaces the profile of that id, or appends it, and makes it the active one.
Status Put(config::Config& config, config::GameProfile profile);

// Appends a profile with a free id and no game folder, and makes it the active one.
config::GameProfile Create(config::Config& config, std::string_view name);

// In place of the active profile, the first that remains becomes active.
Status Delete(config::Config& config, std::string_view id);

}  // namespace velqor::app::profiles
