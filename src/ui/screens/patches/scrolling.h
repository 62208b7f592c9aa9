#pragma once

#include "ui/widgets/scrollbar.h"

namespace velqor::ui::screens {

// Whether the pointer is on a scrollbar, and the user does nothing that is meant for the text or the rows beside it.
inline bool RestsOn(const widgets::Scrollbar& bar, const engine::Input& input) {
  return input.InRect(bar.Track()) && input.WheelY == 0 && input.Keys.empty() && input.Chars.empty();
}

}  // namespace velqor::ui::screens
