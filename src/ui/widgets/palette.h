#pragma once

#include "engine/color.h"

namespace velqor::ui::widgets {

// Backgrounds, from the deepest up.
inline constexpr engine::Color ColorInk{13, 17, 23};
inline constexpr engine::Color ColorChrome{16, 21, 29};
inline constexpr engine::Color ColorPanel{24, 30, 40};
inline constexpr engine::Color ColorSurface{30, 37, 49};
inline constexpr engine::Color ColorSurfaceHover{38, 46, 60};

// Lines: separators and tracks, and the borders of panels and fields.
inline constexpr engine::Color ColorTrack{36, 44, 57};
inline constexpr engine::Color ColorBorder{48, 58, 74};

// Text, from the strongest down.
inline constexpr engine::Color ColorText{232, 236, 243};
inline constexpr engine::Color ColorTextSecondary{146, 156, 173};
inline constexpr engine::Color ColorTextMuted{128, 138, 155};

// Primary buttons, focus and progress. The dim one lies behind what is chosen.
inline constexpr engine::Color ColorAccent{224, 162, 60};
inline constexpr engine::Color ColorAccentHover{241, 179, 75};
inline constexpr engine::Color ColorAccentPressed{185, 124, 31};
inline constexpr engine::Color ColorAccentDim{64, 52, 31};

// States, each with a background for its badge.
inline constexpr engine::Color ColorSuccess{111, 204, 140};
inline constexpr engine::Color ColorSuccessDim{31, 54, 42};
inline constexpr engine::Color ColorInfo{112, 192, 250};
inline constexpr engine::Color ColorInfoDim{31, 47, 64};
inline constexpr engine::Color ColorWarning{230, 174, 75};
inline constexpr engine::Color ColorWarningDim{62, 50, 28};
inline constexpr engine::Color ColorDanger{238, 131, 121};
inline constexpr engine::Color ColorDangerDim{62, 34, 38};

// The backdrop behind a dialog, and the shadow under it.
inline constexpr engine::Color ColorScrim{4, 6, 9, 190};
inline constexpr engine::Color ColorShade{0, 0, 0, 150};

}  // namespace velqor::ui::widgets
