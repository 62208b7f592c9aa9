/*
 * Paints one row of the patch list, the loader's included, into the slot it is given. DrawPatchRow
 * derives a RowLayout from the row and the slot, and its helpers fill those rectangles from the
 * background up. Nothing is kept between calls: whether a control looks usable is worked out each
 * time from the row and the snapshot.
 */
#include "ui/screens/patches/row_drawing.h"

#include "ui/screens/patches/actions.h"
#include "ui/screens/patches/layout.h"
#include "ui/screens/patches/wording.h"
#include "ui/widgets/drawing.h"
#include "ui/widgets/toggle.h"

namespace velqor::ui::screens {
namespace {

using namespace widgets;
using core::Context;
using engine::Color;
using engine::Point;
using engine::Rect;

constexpr Color OddRowColor{26, 33, 43};
constexpr TextStyle NameStyle{15, ColorText, theme::Bold};
constexpr TextStyle FileStyle{12, ColorTextSecondary};
constexpr int StatusSize = 11;
constexpr int SeparatorIndent = 12;

constexpr int ButtonTextSize = 12;
constexpr int ButtonMargins = 12;
constexpr int ArrowRoom = 18;
constexpr double ArrowStroke = 1.5;

// Selection outranks hovering, and hovering outranks the tint of odd rows. An even row with
// neither is left as the pane painted it.
void drawBackground(Painter paint, Rect rect, RowLook look) {
  if (look.Selected) return paint.SelectedRow(rect, ColorSurface);
  if (look.Hovered || look.Odd) paint.Canvas.FillRect(rect, look.Hovered ? ColorSurfaceHover : OddRowColor);
}

void drawTexts(Painter paint, const Context& context, const app::PatchView& row, Rect column) {
  const auto line = [&](std::string_view text, int top, TextStyle style) {
    paint.Left(text, {column.Left, column.Top + top}, column.Width(), style);
  };
  // The loader's name is a fixed text of the program and gets translated, whereas a patch's name
  // is shown as it is.
  line(row.IsLoader ? context.T(row.Name) : row.Name, 5, NameStyle);
  line(row.FileName.empty() ? context.T("not installed") : row.FileName, 24, FileStyle);
  line(row.Installed ? "id: " + row.ID : context.T("available package"), 43, HintStyle);
}

void drawVersionAndStatus(Painter paint, const Context& context, const app::PatchView& row, const RowLayout& layout) {
  const Rect side = layout.Side;
  paint.Right(VersionLabel(context, row), {side.Left, side.Top + 8}, side.Width(), LabelStyle);
  if (!layout.ShowStatus) return;
  const StatusStyle status = StyleOf(row.Status);
  paint.Left(context.T(status.Text), {side.Left, side.Top + 24}, side.Width(), {StatusSize, status.Color});
}

// Three strokes meet at the tip. Around a centre of (20, 20) the tip is (20, 15), the shaft starts
// at (20, 25) and the barbs at (16, 19) and (24, 19).
void drawUpArrow(engine::Canvas canvas, Point center, Color color) {
  const Point tip = center + Point{0, -5};
  for (const Point end : {Point{0, 5}, Point{-4, -1}, Point{4, -1}}) {
    canvas.StrokeLine(center + end, tip, ArrowStroke, color);
  }
}

void drawLabelWithArrow(Painter paint, std::string_view label, Rect button, Color color) {
  // A button 90 wide leaves 90 - 18 - 12 = 60 for the label. Measuring comes after truncating, so
  // that the arrow and the text that is really shown are centred as one block.
  const std::string shown =
      paint.Theme.Truncate(label, button.Width() - ArrowRoom - ButtonMargins, ButtonTextSize, theme::Bold);
  const engine::Size size = paint.Theme.Measure(shown, ButtonTextSize, theme::Bold);
  const Rect both = button.Centered({ArrowRoom + size.Width, size.Height});
  drawUpArrow(paint.Canvas, {both.Left + 5, button.Center().Y}, color);
  paint.Text(shown, {both.Left + ArrowRoom, both.Top}, {ButtonTextSize, color, theme::Bold});
}

void drawActionButton(Painter paint, const Context& context, app::PatchAction action, Rect button, bool hovered) {
  // The same condition that updateRowControls checks before it installs, so the button looks
  // usable just when a click would work. While it is disabled, hovering does not change its
  // colour.
  const bool enabled = CanInstall(context.Snapshot);
  const Color color = enabled ? ColorInk : ColorTextMuted;
  const std::string label = context.T(ActionLabel(action));
  paint.Canvas.FillRect(button, !enabled ? ColorSurface : hovered ? ColorAccentHover : ColorAccent);
  if (action == app::PatchAction::Update) return drawLabelWithArrow(paint, label, button, color);
  paint.Theme.DrawLabel(paint.Canvas, label, button, ButtonTextSize, color, theme::Bold);
}

}  // namespace

void DrawPatchRow(Painter paint, const Context& context, const app::PatchView& row, Rect slot, RowLook look) {
  const RowLayout layout(row, slot);
  drawBackground(paint, layout.Rect, look);
  // The loader's row has its drop-down here instead, which ListPane draws.
  if (!row.IsLoader) {
    const bool disabled = !HasSwitch(row) || !CanToggle(context.Snapshot);
    Toggle{.Rect = layout.Toggle, .On = row.Enabled, .Disabled = disabled}.Draw(paint.Canvas);
  }
  drawTexts(paint, context, row, layout.Texts);
  drawVersionAndStatus(paint, context, row, layout);
  if (!layout.Action.Empty()) drawActionButton(paint, context, row.Action, layout.Action, look.ControlHovered);

  // Drawn last, on the row's own bottom pixel line, where the background would otherwise cover it.
  const Rect separator = layout.Rect.Inset(SeparatorIndent, 0);
  Divider(paint.Canvas, {separator.Left, separator.Bottom - 1}, separator.Width(), ColorTrack);
}

}  // namespace velqor::ui::screens
