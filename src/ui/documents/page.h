#pragma once

#include <vector>

#include "engine/canvas.h"
#include "ui/documents/table.h"

namespace velqor::ui::documents {

// A block in its place.
struct PlacedBlock {
  const ReadmeBlock* Source = nullptr;
  engine::Rect Box;  // between the margins, less the indent
  std::vector<ReadmeRun> Runs{};
  std::vector<ReadmeCell> Cells{};
};

// A document laid out at one width, with its top-left corner at (0, 0). It points into the blocks that it was made of.
struct Page {
  int Width = 0;
  int Height = 0;
  std::vector<PlacedBlock> Blocks{};
};

Page LayOutPage(const theme::Theme& theme, const Blocks& blocks, int width);

// Draws the page with its corner at `origin`. The cost depends only on what the canvas shows of it.
void DrawPage(engine::Canvas canvas, const theme::Theme& theme, const Page& page, engine::Point origin);

}  // namespace velqor::ui::documents
