/*
 * Stacks the blocks of a document from top to bottom for a given width. Each block starts at the
 * height that the page has reached, and the height of its wrapped text or table decides where the
 * next one starts.
 */
#include <algorithm>
#include <utility>

#include "ui/documents/page.h"

namespace velqor::ui::documents {
namespace {

constexpr int TopMargin = 10;
constexpr int LeftMargin = 14;
constexpr int RightMargin = 24;  // the scrollbar lies in it
constexpr int CodePadding = 10;
constexpr int MarkerGap = 7;
constexpr int BlockGap = 8;

ReadmeRun markerRun(const theme::Theme& theme, const ReadmeBlock& block, Column column) {
  const int x = column.Left - theme.Measure(block.Marker, block.Size).Width - MarkerGap;
  return {block.Marker, {widgets::ColorAccent}, {x, column.Top}};
}

PlacedBlock placeBlock(const theme::Theme& theme, const ReadmeBlock& block, int top, int width) {
  // At a width of 400, an indent of 280 is cut to 200, so the box runs from 214 to 376 and deep
  // nesting still leaves room for text. The box has no height until the content is laid out.
  PlacedBlock placed{&block, {std::min(block.Indent, width / 2) + LeftMargin, top, width - RightMargin, top}};
  const int padding = block.Code ? CodePadding : 0;
  const Column column{placed.Box.Left + padding, placed.Box.Right - padding, top, block.Size, block.Code};
  if (block.Table) {
    placed.Cells = LayOutTable(theme, *block.Table, column);
    if (!placed.Cells.empty()) placed.Box.Bottom = placed.Cells.back().Box.Bottom;
  } else {
    ReadmeLines lines = WrapReadme(theme, block.Spans, column);
    placed.Runs = std::move(lines.Runs);
    placed.Box.Bottom += lines.Height;
  }
  // The marker shares the top of the first line, so it goes in front to keep the runs ordered for
  // drawing. A block without height gets none.
  if (!block.Marker.empty() && placed.Box.Height() > 0) {
    placed.Runs.insert(placed.Runs.begin(), markerRun(theme, block, column));
  }
  return placed;
}

}  // namespace

Page LayOutPage(const theme::Theme& theme, const Blocks& blocks, int width) {
  Page page{width, TopMargin};
  page.Blocks.reserve(blocks.size());
  for (const ReadmeBlock& block : blocks) {
    page.Blocks.push_back(placeBlock(theme, block, page.Height, width));
    page.Height = page.Blocks.back().Box.Bottom + BlockGap;
  }
  return page;
}

}  // namespace velqor::ui::documents
