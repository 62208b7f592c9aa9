#pragma once

#include "ui/widgets/scrollbar.h"

// What the screens' lists and texts share in scrolling.
namespace velqor::ui::screens {

// Rows and texts leave this much room at their right for a scrollbar.
inline constexpr int ScrollbarRoom = 8;

// Along the right edge of what scrolls.
inline engine::Rect TrackBeside(engine::Rect body) {
  return {body.Right - ScrollbarRoom, body.Top, body.Right - 1, body.Bottom};
}

// Whether the pointer is on a scrollbar, and the user does nothing that is meant for the text or the rows beside it.
inline bool RestsOn(const widgets::Scrollbar& bar, const engine::Input& input) {
  return input.InRect(bar.Track()) && input.WheelY == 0 && input.Keys.empty() && input.Chars.empty();
}

}  // namespace velqor::ui::screens
