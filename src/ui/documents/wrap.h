#pragma once

#include <string_view>
#include <vector>

#include "engine/geometry.h"
#include "ui/documents/blocks.h"

namespace velqor::ui::documents {

// The part of a span that lies on one line. It points into the span.
struct ReadmeRun {
  std::string_view Text;
  ReadmeStyle Style;
  engine::Point At;  // its left end and the top of its line, in the document
};

// Wrapped text. The runs are in reading order; an empty line has none.
struct ReadmeLines {
  std::vector<ReadmeRun> Runs;
  int Height = 0;
};

// Where and how text is set.
struct Column {
  int Left = 0;
  int Right = 0;
  int Top = 0;
  int Size = BodySize;
  bool Code = false;
  Alignment Align = Alignment::Left;
};

// From the top of one line to the top of the next.
int LinePitch(const theme::Theme& theme, int size);

// Code without spans has no lines; anything else has at least one.
ReadmeLines WrapReadme(const theme::Theme& theme, const Spans& spans, Column column);

}  // namespace velqor::ui::documents
