#pragma once

#include <optional>
#include <string_view>

#include "engine/canvas.h"
#include "ui/theme/theme.h"
#include "ui/widgets/palette.h"

// The small shapes that every screen and dialog is made of.
namespace velqor::ui::widgets {

inline constexpr int BadgeHeight = 22;

// The border is the rectangle's outermost pixel.
void Panel(engine::Canvas canvas, engine::Rect rect, engine::Color fill, std::optional<engine::Color> border = {});

// A small bold text on a filled box. Returns the box's width.
int Badge(engine::Canvas canvas, const theme::Theme& theme, int x, int y, std::string_view text, engine::Color color,
          engine::Color background);

// A horizontal rule, one pixel high.
void Divider(engine::Canvas canvas, engine::Point start, int width, engine::Color color);

void Dot(engine::Canvas canvas, engine::PointF center, engine::Color color);

// A negative fraction shows a sweep, which moves only while the caller keeps redrawing.
void ProgressBar(engine::Canvas canvas, engine::Rect rect, double fraction);

// Centred above the anchor, and kept between the canvas's sides.
void DrawTooltip(engine::Canvas canvas, const theme::Theme& theme, std::string_view text, engine::Rect anchor);

}  // namespace velqor::ui::widgets
