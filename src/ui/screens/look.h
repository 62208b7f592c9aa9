#pragma once

#include "ui/core/painter.h"
#include "ui/theme/theme.h"
#include "ui/widgets/palette.h"

// The look that all screens share.
namespace velqor::ui::screens {

using core::Painter;
using core::TextStyle;

// Between a screen's panes, and around them.
inline constexpr int PaneGap = 14;
inline constexpr int ScreenMargin = 18;

inline constexpr TextStyle HeadingStyle{11, widgets::ColorAccent, theme::Bold};
inline constexpr TextStyle LabelStyle{11, widgets::ColorTextSecondary};
inline constexpr TextStyle HintStyle{10, widgets::ColorTextMuted};

}  // namespace velqor::ui::screens
