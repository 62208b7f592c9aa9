#pragma once

#include "engine/canvas.h"
#include "toolkit/trellix/geometry.h"

// What the widgets share when they draw.
namespace velqor::widgora {

inline constexpr engine::Color HighlightColor{0, 120, 180};

// A layout rectangle for drawing. Its numbers are held far enough from the limits of an int to be added to.
engine::Rect ToRect(const trellix::Result& box, engine::Point offset = {});

// A border inside the rectangle, `width` truncated to whole pixels. The corners are painted twice.
void DrawBorderRect(engine::Canvas canvas, engine::Rect rect, engine::Color color, double width);

inline void DrawFocusRing(engine::Canvas canvas, engine::Rect around, engine::Color color) {
  DrawBorderRect(canvas, around.Inset(-2), color, 1);
}

}  // namespace velqor::widgora
