/*
 * Adds bands, truncation and list decoration to the theme's and canvas's own drawing. Left,
 * Centered and Right first pass their text through fitted, then draw it; Text draws whatever it is
 * given at full length. Nothing is kept between calls.
 */
#include "ui/core/painter.h"

#include "ui/widgets/drawing.h"

namespace velqor::ui::core {
namespace {

constexpr int SelectionBarWidth = 3;

// Measures with the same size and weight that the text is then drawn in; otherwise the cut would
// not match the band.
std::string fitted(const theme::Theme& theme, std::string_view text, int width, TextStyle style) {
  return theme.Truncate(text, width, style.Size, style.Weight);
}

}  // namespace

void Painter::Text(std::string_view text, engine::Point at, TextStyle style) const {
  Theme.Draw(Canvas, text, at.X, at.Y, style.Size, style.Color, style.Weight);
}

void Painter::Left(std::string_view text, engine::Point at, int width, TextStyle style) const {
  Text(fitted(Theme, text, width, style), at, style);
}

void Painter::Centered(std::string_view text, engine::Point at, int width, TextStyle style) const {
  Theme.DrawCentered(Canvas, fitted(Theme, text, width, style), at.X, at.Y, width, style.Size, style.Color,
                     style.Weight);
}

void Painter::Right(std::string_view text, engine::Point at, int width, TextStyle style) const {
  Theme.DrawRight(Canvas, fitted(Theme, text, width, style), at.X, at.Y, width, style.Size, style.Color, style.Weight);
}

void Painter::Pane(engine::Rect rect) const { widgets::Panel(Canvas, rect, widgets::ColorPanel, widgets::ColorBorder); }

void Painter::SelectedRow(engine::Rect row, engine::Color fill) const {
  Canvas.FillRect(row, fill);
  // Painted after the fill, which covers the whole row and would hide the bar.
  Canvas.FillRect(engine::Rect::At(row.TopLeft(), {SelectionBarWidth, row.Height()}), widgets::ColorAccent);
}

}  // namespace velqor::ui::core
