#include "ui/screens/patches/list_pane.h"

#include <fmt/format.h>

#include "base/text/text.h"
#include "core/game/games.h"
#include "ui/screens/patches/actions.h"
#include "ui/screens/patches/wording.h"
#include "ui/screens/scrolling.h"

namespace velqor::ui::screens {
namespace {

using core::Context;
using engine::Input;
using engine::Key;
using engine::Rect;

constexpr int MinThumb = 28;

}  // namespace

ListPane::ListPane(std::function<void()> onSelect) : onSelect_(std::move(onSelect)) {
  for (const std::string_view name : game::LoaderDLLNames) {
    loaderSelect_.Options.push_back({.Value = std::string(name), .Label = std::string(name)});
  }
}

widgets::Scrollbar ListPane::scrollbar() const {
  return {layout_.ScrollTrack, layout_.Body.Height(), rows_.Count() * PatchRowHeight, MinThumb};
}

bool ListPane::UpdateScrollbar(const Input& input, widgets::ClickGuard& guard) {
  const auto drag = drag_.Update(input, scrollbar(), list_.ScrollOffset(), guard, "patch list scrollbar");
  list_.SetScrollOffset(drag.Offset);
  return drag.Active || RestsOn(scrollbar(), input);
}

bool ListPane::UpdateFilter(Context& context, const Input& input) {
  filterField_.Rect = layout_.FilterBox;
  filterField_.Placeholder = context.T("Filter patches");
  const std::string before = filterField_.Text;
  filterField_.Update(input, context.Theme, context.Clicks, "filter");
  if (filterField_.Text != before) resetSelection();
  updateTabs(context, input);

  if (rows_.Refresh(context.Snapshot, filter_, filterField_.Text) || selectedID_.empty()) {
    list_.SetItemCount(rows_.Count());
    follow();
  }
  const bool active = filterField_.Hovered(input) || filterField_.Focused;
  context.Hand |= active;
  return active;
}

void ListPane::updateTabs(Context& context, const Input& input) {
  for (size_t i = 0; i < layout_.Tabs.size(); ++i) {
    if (!input.InRect(layout_.Tabs[i])) continue;
    context.Hand = true;
    const auto tab = static_cast<PatchFilter>(i);
    if (input.MouseJustUp && context.Clicks.Allows(TabLabel(tab), layout_.Tabs[i]) && filter_ != tab) {
      filter_ = tab;
      resetSelection();
    }
  }
}

// A new list starts at the top, whereas the old one would scroll back to its former selection. The player asked for it,
// and sees which row it selects.
void ListPane::resetSelection() {
  selectedID_.clear();
  list_ = {.RowHeight = PatchRowHeight};
  chosen_ = true;
}

// The selection stays with its row. Where that has left the list, such as an updated patch on the tab of updates, the
// row that the list selects in its place is none that the player chose.
void ListPane::follow() {
  const std::string before = selectedID_;
  select(rows_.IndexToSelect(selectedID_));
  if (!before.empty() && !text::EqualFold(before, selectedID_)) chosen_ = false;
}

void ListPane::select(int index) {
  list_.SetSelectedIndex(index);
  const std::string_view id = index == widgets::NoRow ? std::string_view() : rows_[index].ID;
  if (text::EqualFold(id, selectedID_)) return;
  selectedID_ = id;
  onSelect_();
}

// The drop-down scrolls with the loader's row, and is gone while that is out of view.
void ListPane::placeLoaderSelect() {
  loaderSelect_.Rect = {};
  if (rows_.Count() > 0) {
    const engine::Rect box = RowLayout(rows_[0], layout_.Slot(0, list_.ScrollOffset())).LoaderBox;
    if (!box.Intersect(layout_.Body).Empty()) loaderSelect_.Rect = box;
    loaderSelect_.Value = rows_[0].FileName;
  }
  if (loaderSelect_.Rect.Empty()) loaderSelect_.Open = false;
}

bool ListPane::UpdateLoaderSelect(Context& context, const Input& given) {
  Input input = given;
  if (!input.InRect(layout_.Body)) input.MouseX = input.MouseY = -1;  // part of the box may lie under the header

  placeLoaderSelect();
  const bool hovered = loaderSelect_.Hovered(input);
  const std::string current = loaderSelect_.Value;
  loaderSelect_.Update(input, context.Clicks, "loader select");
  if (loaderSelect_.Value != current) ChangeLoaderDLL(context, loaderSelect_.Value);
  return hovered || loaderSelect_.Open;
}

void ListPane::UpdateRows(Context& context, const Input& given) {
  Input input = given;
  list_.Rect = layout_.Body;
  // A press was aimed at the rows as the last picture showed them, also where it scrolls a half-hidden row into view.
  std::optional<Spot> pressed;
  if (input.MouseJustDown) {
    pressed = spotAt(input, list_.DrawnScrollOffset());
    if (!allows(context.Clicks, *pressed)) input.MouseJustDown = false;
  }

  list_.Update(input);
  if (picksRow(input, pressed.value_or(Spot{}))) chosen_ = true;
  select(list_.Selected);
  placeLoaderSelect();
  updateRowControls(context, input, pressed.value_or(spotAt(input, list_.ScrollOffset())));
}

ListPane::Spot ListPane::spotAt(const Input& input, int scroll) const {
  if (!input.InRect(layout_.Body)) return {};
  const int index = (input.MouseY - layout_.Body.Top + scroll) / PatchRowHeight;
  if (index >= rows_.Count()) return {};

  const Rect slot = layout_.Slot(index, scroll);
  const RowLayout layout(rows_[index], slot);
  if (rows_[index].Installed && input.InRect(layout.Toggle)) return {Spot::Switch, index, layout.Toggle};
  if (input.InRect(layout.Action)) return {Spot::Action, index, layout.Action};
  return {Spot::Row, index, slot};
}

bool ListPane::allows(widgets::ClickGuard& guard, const Spot& spot) const {
  if (spot.On == Spot::None) return true;
  return spot.On == Spot::Row ? guard.AllowsSelecting(nameOf(spot)) : guard.Allows(nameOf(spot), spot.Place);
}

// A control remade for another row, action or version is another control.
std::string ListPane::nameOf(const Spot& spot) const {
  static constexpr std::string_view parts[] = {"", "row", "switch", "action"};
  const app::PatchView& row = rows_[spot.Index];
  return fmt::format("{}|{}|{}|{}", parts[spot.On], row.ID, ActionLabel(row.Action), row.AvailableVersion);
}

bool ListPane::picksRow(const Input& input, const Spot& pressed) const {
  using enum Key;
  if (input.MouseJustDown && pressed.On != Spot::None) return true;
  return rows_.Count() > 0 && std::ranges::any_of(input.Keys, [](Key key) {
           return key == Up || key == Down || key == PageUp || key == PageDown || key == Home || key == End;
         });
}

void ListPane::updateRowControls(Context& context, const Input& input, const Spot& spot) {
  controlHoverRow_ = widgets::NoRow;
  if (spot.On == Spot::None) return;
  context.Hand = true;
  if (spot.On == Spot::Row) return;

  controlHoverRow_ = spot.Index;
  if (!input.MouseJustDown) return;
  const app::PatchView& row = rows_[spot.Index];
  if (spot.On == Spot::Switch && HasSwitch(row) && CanToggle(context.Snapshot)) TogglePatch(context, row);
  if (spot.On == Spot::Action && CanInstall(context.Snapshot)) InstallPatch(context, row);
}

}  // namespace velqor::ui::screens
