#pragma once

#include <optional>
#include <string_view>

#include "engine/image.h"

namespace velqor::ui::branding {

// The icon of the game's executable in `folder` as a square of `size`; none when no such file has a readable icon.
std::optional<engine::Image> ExecutableAvatar(std::string_view folder, std::string_view gameID, int size);

}  // namespace velqor::ui::branding
