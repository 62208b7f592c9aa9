#pragma once

#include "engine/canvas.h"

namespace velqor::ui::widgets {

enum class Icon { IconNone, IconSliders, IconDocument, IconClock, IconInfo };
using enum Icon;

// A line drawing of 18 by 18 pixels in the middle of the rectangle.
void DrawIcon(engine::Canvas canvas, engine::Rect rect, Icon icon, engine::Color color);

}  // namespace velqor::ui::widgets
