#pragma once

#include <memory>
#include <span>

#include "toolkit/trellix/align.h"
#include "toolkit/trellix/element.h"

namespace velqor::trellix {

// How a container lines its children up: a row or a column.
struct FlexLine {
  Axis Main = Axis::Horizontal;
  bool Reversed = false;  // the children keep their order, but are packed against the far edge
  int Gap = 0;
  AlignType MainAlign = AlignType::Auto;
  AlignType CrossAlign = AlignType::Auto;
};

// The room that the children and their gaps take when the flex children get none.
Dimensions MeasureLine(const FlexLine& line, std::span<const std::shared_ptr<Element>> children,
                       const Context& context);

// Calculates every child inside `content`. As soon as one child names the centre or a side of the main axis as its
// position, those that do go there, the others are packed from the edge, and only stretching is left of the alignments.
void LayOutLine(const FlexLine& line, std::span<const std::shared_ptr<Element>> children, const Context& content);

}  // namespace velqor::trellix
