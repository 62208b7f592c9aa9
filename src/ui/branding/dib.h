#pragma once

#include <string_view>

#include "base/errors/result.h"
#include "engine/image.h"

namespace velqor::ui::branding {

// The most pixels that an icon may have in either direction, however it is stored.
inline constexpr int MaxIconSide = 4096;

// Decodes the bitmap form of an icon: a header, colour masks or a palette, the pixels, and a transparency mask.
Result<engine::Image> DecodeDIB(std::string_view bytes);

}  // namespace velqor::ui::branding
