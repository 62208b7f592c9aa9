#pragma once

#include <vector>

#include "engine/geometry.h"
#include "ui/documents/wrap.h"

namespace velqor::ui::documents {

struct ReadmeCell {
  engine::Rect Box;  // in the document
  bool Header = false;
  std::vector<ReadmeRun> Runs;
};

// Columns that need no more than an even share keep their natural width; the others share the rest evenly.
std::vector<int> ShareWidths(std::vector<int> natural, int available);

// The cells row by row, from the top of `space`. Columns for which no pixel is left have none.
std::vector<ReadmeCell> LayOutTable(const theme::Theme& theme, const ReadmeTable& table, Column space);

}  // namespace velqor::ui::documents
