/*
 * Lays out a table in the space given to it. The natural width of each column is measured first,
 * ShareWidths fits these widths into the space, and then each cell is wrapped in its own column,
 * row by row. A row has to be complete before the next can start, since its highest cell decides
 * where it ends.
 */
#include "ui/documents/table.h"

#include <algorithm>
#include <span>
#include <utility>

namespace velqor::ui::documents {
namespace {

constexpr engine::Point CellPadding{6, 6};

std::vector<int> naturalWidths(const theme::Theme& theme, const ReadmeTable& table, int size) {
  // There is one width for each alignment, so no row may have more cells than the table has
  // columns.
  std::vector<int> widths(table.Alignments.size());
  for (const ReadmeTable::Row& row : table.Rows) {
    for (size_t column = 0; column < row.size(); ++column) {
      int width = 2 * CellPadding.X + 1;
      for (const ReadmeSpan& span : row[column]) width += theme.Measure(span.Text, size, span.Style.Weight()).Width;
      widths[column] = std::max(widths[column], width);
    }
  }
  return widths;
}

// The box is as high as this cell alone needs it.
ReadmeCell layOutCell(const theme::Theme& theme, const Spans& spans, Column column) {
  engine::Rect box{column.Left, column.Top, column.Right, column.Top};
  // A narrow cell gives up padding first: at 12 pixels it has 3 on each side, which leaves half
  // for the text.
  const int padding = std::min(box.Width() / 4, CellPadding.X);
  column.Left += padding;
  column.Right -= padding;
  column.Top += CellPadding.Y;
  ReadmeLines lines = WrapReadme(theme, spans, column);
  box.Bottom += lines.Height + 2 * CellPadding.Y;
  return {.Box = box, .Runs = std::move(lines.Runs)};
}

// Makes the cells of a row as high as the highest, and returns their bottom.
int levelRow(std::span<ReadmeCell> cells) {
  int bottom = 0;
  for (const ReadmeCell& cell : cells) bottom = std::max(bottom, cell.Box.Bottom);
  // Equal bottoms also keep the cells in order for the binary search that draws them.
  for (ReadmeCell& cell : cells) cell.Box.Bottom = bottom;
  return bottom;
}

}  // namespace

std::vector<int> ShareWidths(std::vector<int> natural, int available) {
  std::vector<int> ascending = natural;
  std::ranges::sort(ascending);
  // Takes the narrowest first, as what they leave unused raises the share of the rest. For 20, 100
  // and 200 in 201 pixels, the share is 67, so 20 fits and leaves 181 for two. Now the share is
  // 90, which 100 exceeds, so the wide ones get 91 and 90.
  for (int sharing = static_cast<int>(ascending.size()); const int narrowest : ascending) {
    const int share = available / sharing;
    if (narrowest > share) {
      for (int spare = available % sharing; int& width : natural) {
        // The pixels left by the division go one each to the leftmost wide columns, so that the
        // sum is exact.
        if (width > share) width = share + (spare-- > 0 ? 1 : 0);
      }
      break;
    }
    available -= narrowest;
    --sharing;
  }
  return natural;
}

std::vector<ReadmeCell> LayOutTable(const theme::Theme& theme, const ReadmeTable& table, Column space) {
  if (space.Left >= space.Right) return {};
  const std::vector<int> widths = ShareWidths(naturalWidths(theme, table, space.Size), space.Right - space.Left);
  std::vector<ReadmeCell> cells;
  for (const ReadmeTable::Row& row : table.Rows) {
    const size_t rowStart = cells.size();
    Column column = space;
    for (size_t index = 0; index < row.size(); ++index) {
      // With 2 pixels for 5 columns, the share is 0 and only the first two get a pixel.
      if (widths[index] == 0) continue;
      column.Right = column.Left + widths[index];
      column.Align = table.Alignments[index];
      cells.push_back(layOutCell(theme, row[index], column));
      cells.back().Header = rowStart == 0;
      column.Left = column.Right;
    }
    space.Top = levelRow(std::span(cells).subspan(rowStart));
  }
  return cells;
}

}  // namespace velqor::ui::documents
