/*
 * Lays out text as lines at fixed positions, each added at the running height, which then grows by
 * the line's own. Draw shifts them by the scroll offset and paints only those near the viewport.
 */
#include "ui/screens/patches/page.h"

#include <algorithm>
#include <utility>

#include "ui/widgets/drawing.h"

namespace velqor::ui::screens {
namespace {

constexpr engine::Point DotCenter{4, 8};
constexpr int BulletIndent = 14;
constexpr int BulletMargins = 16;
constexpr int TallestLine = 32;

}  // namespace

void Page::Caption(std::string text, TextStyle style, int height) {
  lines_.push_back({std::move(text), {0, height_}, style});
  Skip(height);
}

void Page::Bullet(std::string_view text, TextStyle style, engine::Color dot) {
  wrap(text, BulletIndent, width_ - BulletMargins, style, dot);
}

void Page::wrap(std::string_view text, int x, int width, TextStyle style, std::optional<engine::Color> dot) {
  const int lineHeight = theme_->LineHeight(style.Size, style.Weight) + leading_;
  for (std::string& line : theme_->Wrap(text, width, style.Size, style.Weight)) {
    // The exchange empties the dot after its first use, so only the first line of a bullet carries
    // it.
    lines_.push_back({std::move(line), {x, height_}, style, std::exchange(dot, std::nullopt)});
    Skip(lineHeight);
  }
}

void Page::Draw(Painter paint, engine::Rect viewport, int scroll) const {
  const Painter clipped = paint.Clipped(viewport);
  const engine::Point origin{viewport.Left, viewport.Top - scroll};
  // The binary search needs lines sorted by Y. A line's Y is its top, hence the allowance: at
  // scroll 100, a line at 70 still counts, since 70 is not below 68.
  auto line =
      std::ranges::partition_point(lines_, [&](const Line& above) { return above.At.Y < scroll - TallestLine; });
  for (; line != lines_.end() && line->At.Y < scroll + viewport.Height(); ++line) {
    if (line->Dot) widgets::Dot(clipped.Canvas, origin + engine::Point{0, line->At.Y} + DotCenter, *line->Dot);
    clipped.Text(line->Text, origin + line->At, line->Style);
  }
}

}  // namespace velqor::ui::screens
