/*
 * Runs a drop-down whose rows hang below its box. Finding the row under the pointer and drawing
 * the rows both use rowRect, so a press chooses the row that is seen there. Update looks up the
 * row, asks the guard, opens or closes, and only then changes the value; Draw highlights the row
 * that the last update found.
 */
#include "ui/widgets/combo_box.h"

#include "ui/widgets/drawing.h"

namespace velqor::ui::widgets {
namespace {

constexpr int TextSize = 12;
constexpr engine::Point TextInset{12, 8};
constexpr int RowHeight = 30;
constexpr int ArrowWidth = 24;
constexpr int ClosedTextMargins = 34;  // what the text of the box gives up of its width

engine::Rect rowRect(engine::Rect box, size_t index) {
  // With the bottom of the box at 40, row 2 starts at 40 + 2 * 30 = 100.
  return engine::Rect::At(box.Left, box.Bottom + static_cast<int>(index) * RowHeight, box.Width(), RowHeight);
}

std::optional<size_t> rowAt(const ComboBox& combo, const Input& input) {
  // A closed box has no rows to hit, so the loop ends at once.
  for (size_t i = 0; combo.Open && i < combo.Options.size(); ++i) {
    if (input.InRect(rowRect(combo.Rect, i))) return i;
  }
  return std::nullopt;
}

void drawLabel(engine::Canvas canvas, const theme::Theme& theme, std::string_view label, engine::Rect box, int width,
               theme::Weight weight) {
  const engine::Point at = box.TopLeft() + TextInset;
  theme.Draw(canvas, theme.Truncate(label, width, TextSize, weight), at.X, at.Y, TextSize, ColorText, weight);
}

void drawBox(engine::Canvas canvas, const theme::Theme& theme, const ComboBox& combo) {
  const engine::Rect box = combo.Rect;
  const auto current = std::ranges::find(combo.Options, combo.Value, &ComboOption::Value);
  Panel(canvas, box, ColorSurface, ColorBorder);
  drawLabel(canvas, theme, current == combo.Options.end() ? combo.Value : current->Label, box,
            box.Width() - ClosedTextMargins, theme::Regular);

  const int arrowLeft = box.Right - ArrowWidth;
  canvas.FillRect({arrowLeft, box.Top + 1, arrowLeft + 1, box.Bottom - 1}, ColorBorder);
  theme.DrawCentered(canvas, combo.Open ? "^" : ">", arrowLeft, box.Top + TextInset.Y, ArrowWidth, TextSize,
                     ColorTextSecondary, theme::Bold);
}

}  // namespace

bool ComboBox::Hovered(const Input& input) const { return input.InRect(Rect) || rowAt(*this, input).has_value(); }

engine::Rect ComboBox::Extent() const {
  const int rows = Open ? static_cast<int>(Options.size()) : 0;
  return {Rect.Left, Rect.Top, Rect.Right, Rect.Bottom + rows * RowHeight};
}

bool ComboBox::Update(const Input& input, ClickGuard& guard, std::string_view what) {
  if (Rect.Empty()) return false;
  if (Open && input.JustPressed(Key::Escape)) {
    // Before closing, as Extent includes the rows only while they are open.
    guard.Answered(input, what, Extent());
    Open = false;
    return true;
  }

  // Looked up before Open changes, since rows are found only while open, and on updates without a
  // press too, so that the highlight follows the pointer.
  const auto row = state_.hovered = rowAt(*this, input);
  if (!TakesPress(input)) return false;
  // One that was meant for another control still closes the rows, but chooses nothing.
  const bool meant = guard.Allows(what, Extent());
  // A refused press must not open a closed box.
  if (!meant && !Open) return false;
  // While open, it takes a press anywhere, so this also closes it for one outside.
  Open = !Open;
  // Choosing the option that is already current closes the rows without calling OnChange.
  if (meant && row && Options[*row].Value != Value) {
    Value = Options[*row].Value;
    // Both the function and the value are copies, so the callback may change either member.
    if (const auto onChange = OnChange) onChange(std::string(Value));
  }
  return true;
}

void ComboBox::Draw(engine::Canvas canvas, const theme::Theme& theme) const {
  if (Rect.Empty()) return;
  drawBox(canvas, theme, *this);
  for (size_t i = 0; Open && i < Options.size(); ++i) {
    const engine::Rect row = rowRect(Rect, i);
    const bool current = Options[i].Value == Value;
    // The current option keeps its colour even under the pointer. An empty `hovered` equals no
    // index.
    Panel(canvas, row, current ? ColorAccentDim : state_.hovered == i ? ColorSurfaceHover : ColorPanel, ColorBorder);
    drawLabel(canvas, theme, Options[i].Label, row, row.Width() - 2 * TextInset.X,
              current ? theme::Bold : theme::Regular);
  }
}

}  // namespace velqor::ui::widgets
