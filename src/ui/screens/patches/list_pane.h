#pragma once

#include <functional>
#include <string>

#include "ui/core/context.h"
#include "ui/screens/look.h"
#include "ui/screens/patches/layout.h"
#include "ui/screens/patches/rows.h"
#include "ui/widgets/click_guard.h"
#include "ui/widgets/combo_box.h"
#include "ui/widgets/scrollbar.h"
#include "ui/widgets/selectable_list.h"
#include "ui/widgets/text_field.h"

namespace velqor::ui::screens {

// The left half of the patches screen: the tabs, the filter field and the rows. The selection follows a row's id, not
// its position.
class ListPane {
 public:
  // The callback runs when another row is selected, and when the filter changes.
  explicit ListPane(std::function<void()> onSelect);

  void Place(engine::Rect pane) { layout_ = ListLayout(pane); }

  // Null when there are no rows.
  SharedRow Selected() const { return rows_.Share(list_.Selected); }

  // Tells whether the scrollbar takes this input for itself.
  bool UpdateScrollbar(const engine::Input& input, widgets::ClickGuard& guard);
  bool Dragging() const { return drag_.Active; }
  void CancelDrag() { drag_.Active = false; }

  // The filter field and the tabs, and then the rows that they let through. Tells whether the field claims the keys.
  bool UpdateFilter(core::Context& context, const engine::Input& input);

  // Tells whether the loader's drop-down claims the keys and the mouse button.
  bool UpdateLoaderSelect(core::Context& context, const engine::Input& input);
  bool LoaderSelectOpen() const { return loaderSelect_.Open; }

  // Selecting and scrolling, and the switches and buttons in the rows.
  void UpdateRows(core::Context& context, const engine::Input& input);

  // Whether the player chose the selected row, as opposed to the list, in the place of one that left it.
  bool ChosenByPlayer() const { return chosen_; }

  void Draw(Painter paint, const core::Context& context);

 private:
  // What of the rows lies under the pointer.
  struct Spot {
    enum Part { None, Row, Switch, Action };
    Part On = None;
    int Index = widgets::NoRow;
    engine::Rect Place;
  };

  void updateTabs(core::Context& context, const engine::Input& input);
  Spot spotAt(const engine::Input& input, int scroll) const;
  bool allows(widgets::ClickGuard& guard, const Spot& spot) const;
  std::string nameOf(const Spot& spot) const;
  bool picksRow(const engine::Input& input, const Spot& pressed) const;
  void updateRowControls(core::Context& context, const engine::Input& input, const Spot& spot);
  void resetSelection();
  void follow();
  void select(int index);
  void placeLoaderSelect();
  widgets::Scrollbar scrollbar() const;

  void drawHeader(Painter paint, const core::Context& context) const;
  void drawRows(Painter paint, const core::Context& context);
  void drawEmptyMessage(Painter paint, const core::Context& context) const;

  std::function<void()> onSelect_;
  ListLayout layout_;
  PatchFilter filter_ = FilterAll;
  widgets::TextField filterField_;
  PatchRows rows_;
  std::string selectedID_;
  widgets::SelectableList list_{.RowHeight = PatchRowHeight};
  widgets::ScrollbarDrag drag_;
  widgets::ComboBox loaderSelect_;
  int controlHoverRow_ = widgets::NoRow;  // whose switch or button is under the pointer
  bool chosen_ = true;
};

}  // namespace velqor::ui::screens
