#include "ui/widgets/drawing.h"

#include "toolkit/widgora/progress_bar.h"

namespace velqor::ui::widgets {
namespace {

constexpr int SmallText = 12;
constexpr int BadgePadding = 8;
constexpr double DotRadius = 3.5;
constexpr engine::Point TooltipPadding{8, 4};
constexpr int TooltipGap = 6;     // to the anchor
constexpr int TooltipMargin = 4;  // to the canvas's sides

}  // namespace

void Panel(engine::Canvas canvas, engine::Rect rect, engine::Color fill, std::optional<engine::Color> border) {
  if (rect.Empty()) return;
  canvas.FillRect(rect, fill);
  if (border) canvas.StrokeRect(rect, *border);
}

int Badge(engine::Canvas canvas, const theme::Theme& theme, int x, int y, std::string_view text, engine::Color color,
          engine::Color background) {
  const engine::Size size = theme.Measure(text, SmallText, theme::Bold);
  const auto box = engine::Rect::At(x, y, size.Width + 2 * BadgePadding, BadgeHeight);
  const engine::Rect label = box.Centered(size);
  canvas.FillRect(box, background);
  theme.Draw(canvas, text, label.Left, label.Top, SmallText, color, theme::Bold);
  return box.Width();
}

void Divider(engine::Canvas canvas, engine::Point start, int width, engine::Color color) {
  canvas.FillRect(engine::Rect::At(start, {width, 1}), color);
}

void Dot(engine::Canvas canvas, engine::PointF center, engine::Color color) {
  canvas.FillCircle(center, DotRadius, color);
}

void ProgressBar(engine::Canvas canvas, engine::Rect rect, double fraction) {
  if (rect.Empty()) return;
  static widgora::ProgressBar bar;  // kept between frames for the clock of its sweep
  bar.WithBackgroundColor(ColorTrack).WithFillColor(ColorAccent).SetBounds(rect);
  bar.SetIndeterminate(fraction < 0);
  bar.SetValue(fraction);
  bar.Draw(canvas);
}

void DrawTooltip(engine::Canvas canvas, const theme::Theme& theme, std::string_view text, engine::Rect anchor) {
  const engine::Size textSize = theme.Measure(text, SmallText);
  const engine::Size size{textSize.Width + 2 * TooltipPadding.X, textSize.Height + 2 * TooltipPadding.Y};
  const engine::Rect room = canvas.Bounds().Inset(TooltipMargin);
  const int x = std::max(room.Left, std::min(anchor.Centered(size).Left, room.Right - size.Width));
  const auto box = engine::Rect::At({x, anchor.Top - TooltipGap - size.Height}, size);
  Panel(canvas, box, ColorInk, ColorBorder);
  theme.Draw(canvas, text, box.Left + TooltipPadding.X, box.Top + TooltipPadding.Y, SmallText, ColorText);
}

}  // namespace velqor::ui::widgets
