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

bool ListPane::UpdateScrollbar(const Input& input) {
  const auto drag = drag_.Update(input, scrollbar(), list_.ScrollOffset());
  list_.SetScrollOffset(drag.Offset);
  return drag.Active || RestsOn(scrollbar(), input);
}

bool ListPane::UpdateFilter(Context& context, const Input& input) {
  filterField_.Rect = layout_.FilterBox;
  filterField_.Placeholder = context.T("Filter patches");
  const std::string before = filterField_.Text;
  filterField_.Update(input, context.Theme);
  if (filterField_.Text != before) resetSelection();
  updateTabs(context, input);

  if (rows_.Refresh(context.Snapshot, filter_, filterField_.Text) || selectedID_.empty()) {
    list_.SetItemCount(rows_.Count());
    select(rows_.IndexToSelect(selectedID_));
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
    if (input.MouseJustUp && std::exchange(filter_, tab) != tab) resetSelection();
  }
}

// A new list starts at the top, whereas the old one would scroll back to its former selection.
void ListPane::resetSelection() {
  selectedID_.clear();
  list_ = {.RowHeight = PatchRowHeight};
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
  loaderSelect_.Update(input);
  if (loaderSelect_.Value != current) ChangeLoaderDLL(context, loaderSelect_.Value);
  return hovered || loaderSelect_.Open;
}

void ListPane::UpdateRows(Context& context, const Input& input, widgets::ClickGuard& guard) {
  const int scrollBefore = list_.ScrollOffset();
  list_.Rect = layout_.Body;
  list_.Update(input);
  select(list_.Selected);
  placeLoaderSelect();

  // A press scrolls a half-hidden row into view, but it was aimed at where the row stood before.
  updateRowControls(context, input, input.MouseJustDown ? scrollBefore : list_.ScrollOffset(), guard);
}

void ListPane::updateRowControls(Context& context, const Input& input, int scroll, widgets::ClickGuard& guard) {
  controlHoverRow_ = widgets::NoRow;
  if (!input.InRect(layout_.Body)) return;
  const int index = (input.MouseY - layout_.Body.Top + scroll) / PatchRowHeight;
  if (index >= rows_.Count()) return;
  context.Hand = true;

  const app::PatchView& row = rows_[index];
  const RowLayout layout(row, layout_.Slot(index, scroll));
  const auto allowed = [&](std::string_view control, engine::Rect place) {
    const std::string what = fmt::format("{}|{}|{}|{}", control, row.ID, ActionLabel(row.Action), row.AvailableVersion);
    return guard.Allows(what, place);
  };
  if (row.Installed && input.InRect(layout.Toggle)) {
    controlHoverRow_ = index;
    if (input.MouseJustDown && HasSwitch(row) && CanToggle(context.Snapshot) && allowed("switch", layout.Toggle)) {
      TogglePatch(context, row);
    }
  } else if (input.InRect(layout.Action)) {
    controlHoverRow_ = index;
    if (input.MouseJustDown && CanInstall(context.Snapshot) && allowed("action", layout.Action)) {
      InstallPatch(context, row);
    }
  }
}

}  // namespace velqor::ui::screens
