/*
 * Draws the part of a laid-out page that the canvas shows. DrawPage picks the visible blocks, and
 * PagePainter does the same for the cells of each block and for the runs of text. Each choice is a
 * binary search, which works only while the items stay in the order from top to bottom that the
 * layout gives them. Positions in the page are relative to its corner and are moved by the origin
 * as they are used.
 */
#include <algorithm>
#include <span>

#include "ui/documents/page.h"
#include "ui/widgets/drawing.h"

namespace velqor::ui::documents {
namespace {

using engine::Canvas;
using engine::Point;
using engine::Rect;
using namespace widgets;

constexpr int TextDrop = 2;  // from the top of a line to the top of its text
constexpr int QuoteBarOffset = 9;
constexpr int QuoteBarWidth = 2;

// Those of the items, which are in order from the top, that reach into the rows of the canvas.
template <class Item, class BoxOf>
std::span<const Item> inView(Canvas canvas, const std::vector<Item>& items, BoxOf boxOf) {
  const Rect view = canvas.Bounds();
  const auto above = [&](const Item& item) { return boxOf(item).Bottom <= view.Top; };
  const auto notBelow = [&](const Item& item) { return boxOf(item).Top < view.Bottom; };
  // With rows 100 to 200 in view, a box from 0 to 100 is skipped, one from 100 to 150 is kept, and
  // one that starts at 200 ends the range. Bottoms must not decrease from item to item, or this
  // search could miss some.
  const auto first = std::ranges::partition_point(items, above);
  return {first, std::partition_point(first, items.end(), notBelow)};
}

struct PagePainter {
  const theme::Theme& Theme;
  Point Origin;

  void DrawRuns(Canvas canvas, const std::vector<ReadmeRun>& runs, int size) const {
    // The width can be 0, since inView compares only tops and bottoms.
    const engine::Size line{0, LinePitch(Theme, size)};
    for (const ReadmeRun& run : inView(canvas, runs, [&](auto& run) { return Rect::At(Origin + run.At, line); })) {
      const Point at = Origin + run.At;
      Theme.Draw(canvas, run.Text, at.X, at.Y + TextDrop, size, run.Style.Ink, run.Style.Weight());
    }
  }

  void DrawCells(Canvas canvas, const std::vector<ReadmeCell>& cells, int size) const {
    for (const ReadmeCell& cell : inView(canvas, cells, [&](auto& cell) { return cell.Box.Moved(Origin); })) {
      const Rect box = cell.Box.Moved(Origin);
      Panel(canvas, box, cell.Header ? ColorSurface : ColorPanel, ColorBorder);
      // The clip keeps text off the border, and it also narrows the rows in which DrawRuns looks
      // for visible text.
      DrawRuns(canvas.Clipped(box.Inset(1)), cell.Runs, size);
    }
  }

  void DrawBlock(Canvas canvas, const PlacedBlock& block) const {
    const ReadmeBlock& source = *block.Source;
    const Rect box = block.Box.Moved(Origin);
    // The bar stands left of the box, in the space that the margin or the indent leaves free.
    const Rect quoteBar = Rect::At(box.Left - QuoteBarOffset, box.Top, QuoteBarWidth, box.Height());
    // The fill has to come first, or it would cover the text.
    if (source.Code) canvas.FillRect(box, ColorSurface);
    if (source.Quote) canvas.FillRect(quoteBar, ColorAccent);
    if (source.Rule) Divider(canvas, {box.Left, box.Center().Y}, box.Width(), ColorBorder);
    DrawCells(canvas, block.Cells, source.Size);
    DrawRuns(canvas, block.Runs, source.Size);
  }
};

}  // namespace

void DrawPage(Canvas canvas, const theme::Theme& theme, const Page& page, Point origin) {
  const PagePainter painter{theme, origin};
  for (const PlacedBlock& block : inView(canvas, page.Blocks, [&](auto& block) { return block.Box.Moved(origin); })) {
    painter.DrawBlock(canvas, block);
  }
}

}  // namespace velqor::ui::documents
