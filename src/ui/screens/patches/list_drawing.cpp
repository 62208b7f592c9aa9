/*
 * Paints the list half of the patches screen from what the update methods left behind: the layout,
 * the filtered rows, the scroll offset and the row whose control is hovered. Draw lays down the
 * pane, the header and the filter field, then hands a painter clipped to the body to either the
 * rows or the message that replaces them.
 */
#include "ui/screens/patches/list_pane.h"
#include "ui/screens/patches/row_drawing.h"
#include "ui/screens/patches/wording.h"
#include "ui/widgets/drawing.h"

namespace velqor::ui::screens {
namespace {

using namespace widgets;
using core::Context;
using engine::Rect;

constexpr TextStyle TitleStyle{16, ColorText, theme::Bold};
constexpr TextStyle ActiveTabStyle{11, ColorTextSecondary, theme::Bold};
constexpr TextStyle MessageStyle{13, ColorTextSecondary};
constexpr int HeaderPadding = 18;
constexpr engine::Point TabPadding{4, 5};
constexpr int TabBarHeight = 2;
constexpr int MessagePadding = 16;

void drawTab(Painter paint, std::string_view label, Rect tab, bool active) {
  if (active) {
    paint.Canvas.FillRect(tab, ColorAccentDim);
    // Filled after the dim background, which covers the whole tab and would hide the bar.
    paint.Canvas.FillRect({tab.Left, tab.Bottom - TabBarHeight, tab.Right, tab.Bottom}, ColorAccent);
  }
  paint.Centered(label, tab.TopLeft() + TabPadding, tab.Width() - 2 * TabPadding.X,
                 active ? ActiveTabStyle : LabelStyle);
}

}  // namespace

void ListPane::Draw(Painter paint, const Context& context) {
  if (layout_.Pane.Empty()) return;
  paint.Pane(layout_.Pane);
  drawHeader(paint, context);
  paint.Widgets(filterField_);

  // A row scrolled halfway out of the body would otherwise paint over the header.
  const Painter body = paint.Clipped(layout_.Body);
  if (rows_.Count() == 0) return drawEmptyMessage(body, context);
  drawRows(body, context);
  scrollbar().Draw(body.Canvas, list_.ScrollOffset(), ColorTrack, ColorAccent);
  // Comes after the rows because it lies on top of the loader's row.
  body.Widgets(loaderSelect_);
}

void ListPane::drawHeader(Painter paint, const Context& context) const {
  const Rect header = layout_.Header;
  const Rect band = header.Inset(HeaderPadding, 0);
  // Taken before the tab and the filter text are applied, so neither changes these numbers.
  const PatchCounts& counts = rows_.Counts();
  paint.Text(context.T("Patches"), {band.Left, band.Top + 11}, TitleStyle);
  paint.Right(context.T("%d installed  ·  %d enabled  ·  %d updates", counts.Installed, counts.Enabled, counts.Updates),
              {band.Left, band.Top + 15}, band.Width(), LabelStyle);
  for (size_t i = 0; i < layout_.Tabs.size(); ++i) {
    // Relies on the tabs standing in the order of PatchFilter, as updateTabs does.
    const auto tab = static_cast<PatchFilter>(i);
    drawTab(paint, context.T(TabLabel(tab)), layout_.Tabs[i], tab == filter_);
  }
  Divider(paint.Canvas, {header.Left, header.Bottom - 1}, header.Width(), ColorTrack);
}

void ListPane::drawRows(Painter paint, const Context& context) {
  list_.RowRenderer = [this, &context](engine::Canvas canvas, int index, Rect slot, bool selected, bool hovered) {
    const RowLook look{
        .Selected = selected, .Hovered = hovered, .Odd = index % 2 == 1, .ControlHovered = index == controlHoverRow_};
    DrawPatchRow({canvas, context.Theme}, context, rows_[index], slot, look);
  };
  list_.Draw(paint.Canvas);
  list_.RowRenderer = {};  // the context is this frame's
}

void ListPane::drawEmptyMessage(Painter paint, const Context& context) const {
  const Rect body = layout_.Body;
  const std::string message = context.T(EmptyListMessage(context.Snapshot, filter_, filterField_.Text));
  const auto lines = paint.Theme.Wrap(message, body.Width() - 2 * MessagePadding, MessageStyle.Size);
  const int lineHeight = paint.Theme.LineHeight(MessageStyle.Size);
  // Centres the block of lines: two lines of 18 in a body 400 high start (400 - 36) / 2 = 182
  // below its top. A block taller than the body starts above it, and the clip cuts both ends.
  int y = body.Top + (body.Height() - static_cast<int>(lines.size()) * lineHeight) / 2;
  for (const std::string& line : lines) {
    paint.Centered(line, {body.Left, y}, body.Width(), MessageStyle);
    y += lineHeight;
  }
}

}  // namespace velqor::ui::screens
