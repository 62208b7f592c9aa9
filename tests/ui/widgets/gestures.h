#pragma once

#include "support/matchers.h"
#include "ui/theme/theme.h"
#include "ui/widgets/input.h"

namespace velqor::ui::widgets {

inline Input PointAt(int x, int y) { return {.MouseX = x, .MouseY = y}; }
inline Input PressAt(int x, int y) { return {.MouseX = x, .MouseY = y, .MouseDown = true, .MouseJustDown = true}; }
inline Input HoldAt(int x, int y) { return {.MouseX = x, .MouseY = y, .MouseDown = true}; }
inline Input ReleaseAt(int x, int y) { return {.MouseX = x, .MouseY = y, .MouseJustUp = true}; }

inline const theme::Theme& SharedTheme() {
  static const auto loaded = support::Must(theme::Load());
  return *loaded;
}

}  // namespace velqor::ui::widgets
