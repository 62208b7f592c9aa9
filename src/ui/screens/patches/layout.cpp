#include "ui/screens/patches/layout.h"

#include <utility>

#include "ui/screens/look.h"

namespace velqor::ui::screens {
namespace {

using app::PatchAction;
using engine::Rect;

constexpr int DetailPercent = 38;
constexpr int MinDetailWidth = 340;
constexpr int MaxDetailWidth = 430;
constexpr int MinListWidth = 340;

constexpr int ListHeaderHeight = 111;

constexpr int MinRowWidth = 100;
constexpr int RowIndent = 16;
constexpr int ControlGap = 12;  // between the toggle or the drop-down and the texts
constexpr int SideWidth = 132;
constexpr int SideMargin = 14;
constexpr int SideGap = 8;

constexpr int DetailPadding = 18;
constexpr int DetailHeaderHeight = 170;
constexpr int MinTextWidth = 40;
constexpr int ButtonHeight = 34;
constexpr int ButtonPitch = 42;  // of one above another
constexpr int ActionWidth = 140;
constexpr int IconWidth = 38;
constexpr int IconGap = 6;

}  // namespace

PatchPanes::PatchPanes(Rect content) {
  const Rect area = content.Inset(ScreenMargin);
  if (area.Empty()) return;
  List = area;
  const int detailWidth = std::clamp(area.Width() * DetailPercent / 100, MinDetailWidth, MaxDetailWidth);
  if (area.Width() - detailWidth - PaneGap < MinListWidth) return;
  Detail = {area.Right - detailWidth, area.Top, area.Right, area.Bottom};
  List.Right = Detail.Left - PaneGap;
}

ListLayout::ListLayout(Rect pane) : Pane(pane) {
  if (pane.Empty()) return;
  const Rect inner = pane.Inset(1);
  Header = Rect::At(inner.TopLeft(), {inner.Width(), ListHeaderHeight});
  const int tabWidth = Header.Width() / static_cast<int>(Tabs.size());
  for (int x = Header.Left; Rect & tab : Tabs) {
    tab = Rect::At(x, Header.Top + 36, tabWidth, 25);
    x = tab.Right;
  }
  FilterBox = {Header.Left + 14, Header.Top + 68, Header.Right - 14, Header.Top + 100};
  Body = {inner.Left, Header.Bottom, inner.Right, inner.Bottom};
  ScrollTrack = TrackBeside(Body).Inset(0, 2);
}

Rect ListLayout::Slot(int index, int scroll) const {
  return Rect::At(Body.Left, Body.Top + index * PatchRowHeight - scroll, Body.Width(), PatchRowHeight);
}

RowLayout::RowLayout(const app::PatchView& row, engine::Rect slot) : Rect(slot) {
  if (slot.Width() - ScrollbarRoom >= MinRowWidth) Rect.Right -= ScrollbarRoom;
  const engine::Size size = row.IsLoader ? engine::Size{130, 32} : engine::Size{44, 22};
  const auto control = engine::Rect::At({Rect.Left + RowIndent, Rect.Center().Y - size.Height / 2}, size);
  (row.IsLoader ? LoaderBox : Toggle) = control;

  Side = {Rect.Right - SideMargin - SideWidth, Rect.Top, Rect.Right - SideMargin, Rect.Bottom};
  Texts = {control.Right + ControlGap, Rect.Top, Side.Left - SideGap, Rect.Bottom};

  // A button that offers something new says all that the status would.
  ShowStatus = row.Action != PatchAction::Install && row.Action != PatchAction::Update &&
               row.Status != app::PatchStatus::UpdateAvailable;
  if (row.Action == PatchAction::None) return;
  Action = ShowStatus ? engine::Rect{Side.Left, Rect.Top + 40, Side.Right, Rect.Bottom - 6}
                      : engine::Rect{Side.Left, Rect.Top + 24, Side.Right, Rect.Top + 58};
}

DetailLayout::DetailLayout(Rect pane, const app::PatchView* row) : Pane(pane) {
  if (pane.Empty() || row == nullptr) return;
  const Rect inner = pane.Inset(DetailPadding);
  Header = Rect::At(inner.TopLeft(), {inner.Width(), DetailHeaderHeight});
  Body = {inner.Left, Header.Bottom + 8, inner.Right, inner.Bottom - ButtonHeight - DetailPadding};
  placeButtons(*row, inner);
  ScrollTrack = TrackBeside(Body);
}

void DetailLayout::placeButtons(const app::PatchView& row, Rect inner) {
  const int top = inner.Bottom - ButtonHeight;
  Rect icon = Rect::At(inner.Left, top, IconWidth, ButtonHeight);
  const auto nextIcon = [&] { return std::exchange(icon, icon.Moved({IconWidth + IconGap, 0})); };
  if (!row.INIPaths.empty()) INIButton = nextIcon();
  if (row.Readme) ReadmeButton = nextIcon();
  ChangelogButton = nextIcon();

  const Rect corner = Rect::At(inner.Right - ActionWidth, top, ActionWidth, ButtonHeight);
  if (row.Action != PatchAction::None) ActionButton = corner;
  // Its change that waits is put back first: until then, the backup may not be what the files were before it.
  if (!row.CanRollback || !row.Installed || row.Status == app::PatchStatus::CutShort) return;
  const int raised = ActionButton.Empty() ? 0 : ButtonPitch;
  RollbackButton = corner.Moved({0, -raised});
  Body.Bottom -= raised;
}

int DetailLayout::TextWidth() const {
  const int besideScrollbar = Body.Width() - ScrollbarRoom;
  return besideScrollbar >= MinTextWidth ? besideScrollbar : Body.Width();
}

}  // namespace velqor::ui::screens
