#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "toolkit/widgora/selectable_list.h"
#include "ui/widgets/input.h"

namespace velqor::ui::widgets {

using widgora::NoRow;
using widgora::SelectableListRowRenderer;

// Scrolling rows of one height, which the owner keeps and paints: the list only counts them, and only those in view
// cost anything. A press selects a row; the arrow and paging keys move the selection wherever the pointer is.
struct SelectableList {
  engine::Rect Rect{};
  int ItemCount = 0;
  int Selected = NoRow;
  int RowHeight = 24;
  std::function<void(int index)> OnSelect{};

  // (canvas, index, row, selected, hovered). The row is in the window's coordinates; the canvas is clipped to the list.
  SelectableListRowRenderer RowRenderer{};

  void SetBounds(engine::Rect rect) { Rect = rect; }
  void SetRowRenderer(SelectableListRowRenderer renderer) { RowRenderer = std::move(renderer); }

  // Keeps the selection within the rows. A new count scrolls back to the selection, or without one to the top.
  void SetItemCount(int count);

  // Ignores an index that is neither a row nor NoRow. The next update or drawing scrolls the row into view.
  void SetSelectedIndex(int index);

  // These four go by the last update or drawing.
  int SelectedIndex() const { return state_.kit ? state_.kit->SelectedIndex() : Selected; }
  int HoveredIndex() const { return state_.kit ? state_.kit->HoveredIndex() : NoRow; }
  int ScrollOffset() const { return state_.kit ? state_.kit->ScrollOffset() : 0; }
  void SetScrollOffset(int offset);

  // Where the rows stood in the last drawing. A press was aimed at them there, so Update takes back scrolling that no
  // drawing has shown yet, such as a turn of the wheel in the same moment, before it selects.
  int DrawnScrollOffset() const { return state_.drawn.value_or(ScrollOffset()); }

  // Tells whether anything visible changed.
  bool Update(const Input& input);

  void Draw(engine::Canvas canvas) const;

  class State {
    friend SelectableList;
    widgora::SelectableList& mirror(const SelectableList& list) const;

    mutable std::unique_ptr<widgora::SelectableList> kit;
    mutable std::optional<int> drawn;
    bool hovered = false;
  } state_{};
};

}  // namespace velqor::ui::widgets
