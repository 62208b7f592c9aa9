#pragma once

#include <optional>
#include <string_view>

#include "core/config/config.h"
#include "engine/canvas.h"

// The pictures of game profiles. Loading reads and decodes every time, so keep the image; it remembers how it was
// scaled, too.
namespace velqor::ui::widgets {

// The profile's cover: a built-in avatar or a PNG or JPEG file, and none when that cannot be read. A profile without a
// cover gets the icon of its game's executable, or else its game's built-in avatar.
std::optional<engine::Image> LoadProfileCover(std::string_view launcherDir, const config::GameProfile& profile);

// The same, but a cover that cannot be read counts as no cover.
engine::Image LoadProfileAvatar(std::string_view launcherDir, const config::GameProfile& profile);

// The whole image, as large as fits, in the middle of the rectangle.
inline void DrawCover(engine::Canvas canvas, const engine::Image& image, engine::Rect rect) {
  if (!image.Empty() && !rect.Empty()) canvas.DrawScaled(image, rect.Fitted(image.Extent()));
}

inline void DrawCover(engine::Canvas canvas, const std::optional<engine::Image>& image, engine::Rect rect) {
  if (image) DrawCover(canvas, *image, rect);
}

}  // namespace velqor::ui::widgets
