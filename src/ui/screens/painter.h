#pragma once

#include <string>
#include <string_view>

#include "engine/canvas.h"
#include "ui/theme/theme.h"
#include "ui/widgets/palette.h"

// The look that all screens share.
namespace velqor::ui::screens {

// Between a screen's panes, and around them.
inline constexpr int PaneGap = 14;
inline constexpr int ScreenMargin = 18;

struct TextStyle {
  int Size = 0;
  engine::Color Color{};
  theme::Weight Weight = theme::Regular;
};

inline constexpr TextStyle HeadingStyle{11, widgets::ColorAccent, theme::Bold};
inline constexpr TextStyle LabelStyle{11, widgets::ColorTextSecondary};
inline constexpr TextStyle HintStyle{10, widgets::ColorTextMuted};

// A canvas together with the theme. `at` is the top-left corner of a text, or of the band of `width` that holds it.
struct Painter {
  engine::Canvas Canvas;
  const theme::Theme& Theme;

  Painter Clipped(engine::Rect rect) const { return {Canvas.Clipped(rect), Theme}; }

  void Text(std::string_view text, engine::Point at, TextStyle style) const;

  // These cut a text short where it is wider than its band.
  void Left(std::string_view text, engine::Point at, int width, TextStyle style) const;
  void Centered(std::string_view text, engine::Point at, int width, TextStyle style) const;
  void Right(std::string_view text, engine::Point at, int width, TextStyle style) const;

  void Pane(engine::Rect rect) const;

  // The background of a list's selected row, with a bar at its left edge.
  void SelectedRow(engine::Rect row, engine::Color fill) const;

  void Widgets(const auto&... widgets) const { (widgets.Draw(Canvas, Theme), ...); }
};

}  // namespace velqor::ui::screens
