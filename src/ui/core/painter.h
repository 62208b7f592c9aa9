#pragma once

#include <string>
#include <string_view>

#include "engine/canvas.h"
#include "ui/theme/theme.h"
#include "ui/widgets/palette.h"

namespace velqor::ui::core {

struct TextStyle {
  int Size = 0;
  engine::Color Color{};
  theme::Weight Weight = theme::Regular;
};

// Of a screen, a form or a dialog.
inline constexpr TextStyle TitleStyle{20, widgets::ColorText, theme::Bold};

// A line whose colour tells what kind of news it is.
struct ColoredText {
  std::string Text{};
  engine::Color Color = widgets::ColorTextSecondary;
};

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

}  // namespace velqor::ui::core
