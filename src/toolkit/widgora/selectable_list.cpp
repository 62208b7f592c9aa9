/*
 * Shows a scrolled window onto rows whose positions are computed from index times row height and
 * never stored. Hit testing, scrolling and drawing share that arithmetic, so they agree on where a
 * row lies. Changes to the rows and each layout pass go through revealSelection, which limits the
 * scroll offset and brings the selected row into view. Clicks and keys both end in Select, which
 * updates the list before it calls the owner.
 */
#include "toolkit/widgora/selectable_list.h"

#include "toolkit/trellix/numbers.h"

namespace velqor::widgora {
namespace {

using trellix::Saturate;

constexpr int RowsPerWheelStep = 3;
constexpr int LabelIndent = 6;
constexpr engine::Color DisabledTextColor{140, 140, 140};

}  // namespace

SelectableList::SelectableList(std::vector<std::string> labels) {
  WithSize("200", "150");
  SetLabels(std::move(labels));
}

void SelectableList::SetLabels(std::vector<std::string> labels) {
  labels_ = std::move(labels);
  SetItemCount(Saturate(std::ssize(labels_)));
}

void SelectableList::SetItemCount(int count) {
  itemCount_ = std::max(count, 0);
  // NoRow is -1, so the clamp turns it into row 0. When a list with row 9 selected shrinks to 5
  // rows, the selection moves to 4. The callback is not told of either.
  selected_ = itemCount_ == 0 ? NoRow : std::clamp(selected_, 0, itemCount_ - 1);
  if (hovered_ >= itemCount_) hovered_ = NoRow;
  rowsChanged();
}

SelectableList& SelectableList::WithLabels(std::vector<std::string> labels) {
  SetLabels(std::move(labels));
  return *this;
}

SelectableList& SelectableList::WithItemCount(int count) {
  SetItemCount(count);
  return *this;
}

SelectableList& SelectableList::WithRowHeight(int height) {
  // The height is a divisor in itemAt, rowAfter and DrawOffset, so it must stay above zero.
  if (height <= 0) return *this;
  rowHeight_ = height;
  rowsChanged();
  return *this;
}

SelectableList& SelectableList::WithRowRenderer(SelectableListRowRenderer renderer) {
  requestRedraw();
  return store(rowRender_, std::move(renderer));
}

void SelectableList::rowsChanged() {
  revealSelection();
  requestLayout();
  requestRedraw();
}

// Ten rows of 24 in a height of 150 can scroll by 90. Rows that all fit give 0.
int SelectableList::MaxScroll() const { return std::max(0, Saturate(rowTop(itemCount_) - height())); }

void SelectableList::SetScrollOffset(int64_t offset) { show(scrollY_, std::clamp(Saturate(offset), 0, MaxScroll())); }

engine::Rect SelectableList::ViewportBounds() const {
  const trellix::Result box = GetResult();
  return ToRect({box.X, box.Y, std::max(box.Width, 0), std::max(box.Height, 0)});
}

engine::Rect SelectableList::ContentBounds() const {
  const engine::Rect viewport = ViewportBounds();
  return ToRect({viewport.Left, viewport.Top, viewport.Width(), ContentHeight()});
}

void SelectableList::Select(int index) {
  if (index < 0 || index >= itemCount_ || index == selected_) return;
  SetSelectedIndex(index);
  // The callback is copied because it may replace onSelect_ or destroy the list while it runs. No
  // member may be used after this call.
  if (const auto onSelect = onSelect_) onSelect(index);
}

void SelectableList::SetSelectedIndex(int index) {
  if (index < NoRow || index >= itemCount_ || index == selected_) return;
  show(selected_, index);
  revealSelection();
}

SelectableList& SelectableList::WithSelectedIndex(int index) {
  SetSelectedIndex(index);
  return *this;
}

void SelectableList::revealSelection() {
  // The old offset is limited first, since the rows or the height may have shrunk.
  SetScrollOffset(scrollY_);
  if (selected_ == NoRow || height() <= 0) return;
  const int64_t top = rowTop(selected_);
  // A row above the window is put at its top; one below it moves up just until its last pixel
  // shows. Row 8 of height 24 ends at 216, so a height of 150 needs an offset of 66. A row already
  // in view leaves the offset alone.
  SetScrollOffset(top < scrollY_ ? top : std::max<int64_t>(scrollY_, top + rowHeight_ - height()));
}

trellix::Result SelectableList::Calculate(const trellix::Context& context) {
  const trellix::Result box = BaseElement::Calculate(context);
  // This has to follow the base call, which settles the height that the scroll range depends on.
  revealSelection();
  return box;
}

int SelectableList::itemAt(int localY) const {
  if (localY < 0 || localY >= height()) return NoRow;
  // With an offset of 90, a pointer at 30 is at 120 in the content, which is row 5 for rows of 24.
  const int64_t row = (int64_t{localY} + scrollY_) / rowHeight_;
  return row < itemCount_ ? Saturate(row) : NoRow;
}

bool SelectableList::HandleMouseEvent(const MouseEvent& event) {
  if (!IsEnabled()) return false;
  const int row = itemAt(event.LocalY);
  switch (event.Type) {
    case MouseEventMove:
    case MouseEventEnter: show(hovered_, row); return false;
    case MouseEventLeave: show(hovered_, NoRow); return false;
    // Select ignores NoRow. The answer comes from the local `row`, as the callback may have
    // destroyed the list by now.
    case MouseEventClick: Select(row); return row != NoRow;
    case MouseEventWheel:
      // A positive WheelY lowers the offset: one step moves 72 pixels with rows of 24.
      SetScrollOffset(int64_t{scrollY_} - trellix::Truncate(event.WheelY * rowHeight_ * RowsPerWheelStep));
      return event.WheelY != 0;
    default: return false;
  }
}

// Where a key takes the selection, which may be beyond either end. None for a key that means nothing to a list.
std::optional<int64_t> SelectableList::rowAfter(engine::Key key) const {
  const int last = itemCount_ - 1;
  // A height of 150 holds 6 whole rows of 24. The minimum of 1 lets the page keys move even when
  // not one row fits.
  const int page = std::max(1, height() / rowHeight_);
  const auto step = [&](int64_t rows, int withoutSelection) {
    return selected_ == NoRow ? withoutSelection : selected_ + rows;
  };
  switch (key) {
    case engine::Key::Down: return step(1, 0);
    case engine::Key::Up: return step(-1, last);
    case engine::Key::PageDown: return step(page, 0);
    case engine::Key::PageUp: return step(-page, 0);
    case engine::Key::Home: return 0;
    case engine::Key::End: return last;
    default: return std::nullopt;
  }
}

bool SelectableList::HandleKeyEvent(const KeyEvent& event) {
  const auto row = rowAfter(event.Key);
  if (!IsEnabled() || itemCount_ == 0 || !row) return false;
  // Steps past an end stop at that end. The key still counts as handled when the selection can't
  // move.
  Select(std::clamp(Saturate(*row), 0, itemCount_ - 1));
  return true;
}

void SelectableList::DrawOffset(engine::Canvas canvas, engine::Point offset) {
  const engine::Rect rect = ToRect(GetResult(), offset);
  if (!IsVisible() || rect.Empty()) return;
  // The ring lies 2 pixels outside the list, so it must be drawn before the canvas is clipped.
  if (focused_) DrawFocusRing(canvas, rect, look_.Focus);
  canvas = canvas.Clipped(rect);
  if (canvas.Bounds().Empty()) return;
  canvas.Fill(look_.Background);

  // All that the loop needs is copied first: a renderer may replace the list that calls it.
  const int64_t origin = int64_t{rect.Top} - scrollY_;
  // With the list at 100 and an offset of 50, the origin is 50 and the first row is 50 / 24 = 2,
  // which is partly cut off. The clip starts no higher than the list and the offset is never
  // negative, so the dividend isn't either.
  const int64_t first = (canvas.Bounds().Top - origin) / rowHeight_;
  // Bottom is exclusive, hence the 1 taken off to find the row of the last visible pixel.
  const int64_t last = std::min<int64_t>((canvas.Bounds().Bottom - 1 - origin) / rowHeight_, itemCount_ - 1);
  const auto [render, look, rowHeight, selected, hovered] =
      std::tuple(rowRender_, look_, rowHeight_, selected_, hovered_);
  for (int index = Saturate(first); index <= last; ++index) {
    const engine::Rect row =
        ToRect({rect.Left, Saturate(origin + int64_t{index} * rowHeight), rect.Width(), rowHeight});
    if (index == selected || index == hovered) canvas.FillRect(row, index == selected ? look.Selected : look.Hover);
    if (render) {
      render(canvas, index, row, index == selected, index == hovered);
    } else {
      // This reads members, which is fine here: without a renderer, no owner's code runs during
      // the loop.
      drawLabel(canvas, index, row);
    }
  }
}

void SelectableList::drawLabel(engine::Canvas canvas, int index, engine::Rect row) const {
  // SetItemCount can make more rows than there are labels; the extra ones stay blank.
  if (index >= std::ssize(labels_)) return;
  const std::string& label = labels_[static_cast<size_t>(index)];
  DrawTextSprite(canvas, label, IsEnabled() ? look_.Text : DisabledTextColor,
                 {row.Left + LabelIndent, row.Top + (row.Height() - MeasureText(label).Height) / 2});
}

}  // namespace velqor::widgora
