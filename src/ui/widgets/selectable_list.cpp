#include "ui/widgets/selectable_list.h"

#include <vector>

namespace velqor::ui::widgets {
namespace {

// Feeds one update's input to the kit's list, and notes every row that it selects on the way.
struct Driver {
  widgora::SelectableList& Kit;
  const engine::Input& Input;
  std::vector<int> Selections{};
  bool Changed = false;

  void Send(widgora::MouseEventType type) {
    Kit.HandleMouseEvent(widgora::NewMouseEvent(type, Input, Kit.GetResult()));
  }

  void Run(bool wasInside, bool inside) {
    Kit.WithOnSelect([this](int index) { Selections.push_back(index); });
    if (inside != wasInside) Send(inside ? widgora::MouseEventEnter : widgora::MouseEventLeave);
    if (inside && Input.WheelY != 0) Send(widgora::MouseEventWheel);
    if (inside && Input.MouseJustDown) Send(widgora::MouseEventClick);
    Changed = inside != wasInside || (inside && (Input.WheelY != 0 || Input.MouseJustDown));
    for (const Key key : Input.Keys) Changed |= Kit.HandleKeyEvent({.Key = key});
    Kit.WithOnSelect(nullptr);

    // Last, since scrolling brings another row under the pointer.
    const int hoveredBefore = Kit.HoveredIndex();
    if (inside) Send(widgora::MouseEventMove);
    Changed |= Kit.HoveredIndex() != hoveredBefore;
  }
};

}  // namespace

void SelectableList::SetItemCount(int count) {
  ItemCount = std::max(count, 0);
  Selected = std::min(Selected, ItemCount - 1);
}

void SelectableList::SetSelectedIndex(int index) {
  if (index >= NoRow && index < ItemCount) Selected = index;
}

void SelectableList::SetScrollOffset(int offset) {
  if (state_.kit) state_.kit->SetScrollOffset(offset);
}

bool SelectableList::Update(const Input& input) {
  Driver driver{state_.mirror(*this), input};
  if (Rect.Empty() || ItemCount <= 0) return false;
  if (input.MouseJustDown) SetScrollOffset(DrawnScrollOffset());
  const bool inside = input.InRect(Rect);
  driver.Run(std::exchange(state_.hovered, inside), inside);
  driver.Changed |= Selected != SelectedIndex();
  Selected = SelectedIndex();

  if (const auto onSelect = OnSelect) {
    for (const int index : driver.Selections) onSelect(index);
  }
  return driver.Changed;
}

// The renderer often holds what a frame lent it, so the kit keeps it only while it draws.
void SelectableList::Draw(engine::Canvas canvas) const {
  if (Rect.Empty()) return;
  state_.mirror(*this).WithRowRenderer(RowRenderer).Draw(canvas);
  state_.kit->WithRowRenderer({});
  state_.drawn = state_.kit->ScrollOffset();
}

// Brings the kit's list, which does the hovering, scrolling and navigating, in line with the fields.
widgora::SelectableList& SelectableList::State::mirror(const SelectableList& list) const {
  if (!kit) {
    kit = std::make_unique<widgora::SelectableList>();
    kit->WithBackgroundColor(engine::Transparent)
        .WithSelectedColor(engine::Transparent)
        .WithHoverColor(engine::Transparent);
  }
  kit->SetBounds(list.Rect);
  if (kit->RowHeight() != list.RowHeight) kit->WithRowHeight(list.RowHeight);
  if (kit->ItemCount() != list.ItemCount) kit->SetItemCount(list.ItemCount);
  kit->SetSelectedIndex(list.Selected);
  kit->SetEnabled(list.ItemCount > 0);
  kit->SetScrollOffset(kit->ScrollOffset());
  return *kit;
}

}  // namespace velqor::ui::widgets
