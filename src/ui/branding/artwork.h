#pragma once

#include <string_view>

#include "engine/image.h"

// Every function here makes a new image each time, so keep what is drawn often. A size below 1 counts as 1.
namespace velqor::ui::branding {

// The launcher's emblem.
engine::Image Icon(int size);

// The emblem as it is for "builtin:velqor" or no id, in red for "builtin:racing", and in blue for any other id.
engine::Image BuiltinAvatar(std::string_view id, int size);

// A pixel of an avatar: dark colours stay, and the others become the tint at their own brightness.
engine::Color Tinted(engine::Color color, engine::Color tint);

// The whole image stretched to a square.
engine::Image Resize(const engine::Image& image, int size);

// The image cropped to its visible pixels; unchanged when it has none.
engine::Image TrimTransparent(engine::Image image);

}  // namespace velqor::ui::branding
