#include "ui/core/dialog.h"

#include "ui/core/painter.h"
#include "ui/widgets/drawing.h"

namespace velqor::ui::core {
namespace {

using engine::Rect;
using namespace widgets;

constexpr engine::Point ShadowOffset{6, 8};

// Blending is the dearest part of a frame, so what the panel is about to cover is left out.
void fillAround(engine::Canvas canvas, Rect area, Rect hole, engine::Color color) {
  const engine::Canvas clipped = canvas.Clipped(area);
  clipped.FillRect({area.Left, area.Top, area.Right, hole.Top}, color);
  clipped.FillRect({area.Left, hole.Top, hole.Left, hole.Bottom}, color);
  clipped.FillRect({hole.Right, hole.Top, area.Right, hole.Bottom}, color);
  clipped.FillRect({area.Left, hole.Bottom, area.Right, area.Bottom}, color);
}

}  // namespace

void DrawDialogFrame(engine::Canvas canvas, Rect panel) {
  fillAround(canvas, canvas.Bounds(), panel, ColorScrim);
  fillAround(canvas, panel.Moved(ShadowOffset), panel, ColorShade);
  Panel(canvas, panel, ColorPanel, ColorBorder);
}

void DrawDialogTitle(engine::Canvas canvas, const theme::Theme& theme, std::string_view title, Rect rect) {
  Painter{canvas, theme}.Left(title, rect.TopLeft(), rect.Width(), TitleStyle);
}

}  // namespace velqor::ui::core
