/*
 * Sizes a container from its children and lays them out inside its padding. Calculate measures
 * first, places its own box, takes the padding off and passes the remaining area on, either to
 * each child in turn or to LayOutLine. Measure and Calculate both get the line's settings from
 * lineIn, but with the parent's context in one case and the padded content in the other, so
 * percentages can resolve differently.
 */
#include "toolkit/trellix/container.h"

namespace velqor::trellix {

Container& Container::WithSpacing(std::string_view x, std::string_view y) {
  return store(spacing_, Axes<Size>{NewSize(x), NewSize(y)});
}

Container& Container::WithPadding(std::string_view x, std::string_view y) {
  return store(padding_, Axes<Size>{NewSize(x), NewSize(y)});
}

Container& Container::WithAlign(std::string_view x, std::string_view y) {
  return store(align_, Axes<AlignType>{NewAlign(x), NewAlign(y)});
}

Container& Container::WithItemsAlign(std::string_view x, std::string_view y) {
  return store(itemsAlign_, Axes<AlignType>{NewAlign(x), NewAlign(y)});
}

Container& Container::Add(std::shared_ptr<Element> child) {
  children_.push_back(std::move(child));
  return *this;
}

Container& Container::Remove(const Element& child) {
  RemoveFirst(children_, child);
  return *this;
}

Result Container::Calculate(const Context& context) {
  const Result box = Place(context, Measure(context));
  // Padding comes off both sides: 10 % of a box 200 wide is 20, which leaves 160. The 64-bit sums
  // cannot overflow before Saturate brings them back into range.
  const int64_t padX = padding_.X.Calculate(box.Width, 0);
  const int64_t padY = padding_.Y.Calculate(box.Height, 0);
  const Context content = context.Within({Saturate(box.X + padX), Saturate(box.Y + padY),
                                          Saturate(box.Width - 2 * padX), Saturate(box.Height - 2 * padY)});

  if (layoutMode_ == LayoutMode::Overlay) {
    for (const auto& child : children_) child->Calculate(content);
  } else if (const auto line = lineIn(content)) {
    LayOutLine(*line, children_, content);
  }
  return box;
}

Dimensions Container::Measure(const Context& context) {
  const Axes<Size>& size = GetSize();
  const Dimensions own = BaseElement::Measure(context);
  // With both sizes given, the children cannot change the outcome and are not measured.
  if (!size.X.IsAuto() && !size.Y.IsAuto()) return own;

  // An overlay, too, is measured as if it were a row or a column.
  const auto line = lineIn(context);
  const Dimensions natural = line ? MeasureLine(*line, children_, context) : Dimensions{};
  const auto length = [&](Axis axis) {
    if (!size[axis].IsAuto()) return own[axis];
    // Children 100 long with a padding of 8 make an auto length of 116.
    return Saturate(natural[axis] + 2 * int64_t{padding_[axis].Calculate(context.Length(axis), 0)});
  };
  return {length(Axis::Horizontal), length(Axis::Vertical)};
}

Status Container::Validate() const {
  Findings findings;
  findings.Add("container", BaseElement::Validate());
  // Children are numbered from 0, and a nested container reports its own children in turn.
  for (size_t i = 0; i < children_.size(); ++i) findings.Add(fmt::format("child {}", i), children_[i]->Validate());
  return findings.Joined();
}

std::optional<FlexLine> Container::lineIn(const Context& context) const {
  const auto along = [&](Axis main, bool reversed) {
    // The gap and the items' alignment come from the main axis, the other alignment from the axis
    // across it. A column thus reads the y spacing and the x of align_.
    return FlexLine{main, reversed, spacing_[main].Calculate(context.Length(main), 0), itemsAlign_[main],
                    align_[Across(main)]};
  };
  switch (direction_) {
    case Direction::Row: return along(Axis::Horizontal, false);
    case Direction::Column: return along(Axis::Vertical, false);
    case Direction::RowReverse: return along(Axis::Horizontal, true);
    case Direction::ColumnReverse: return along(Axis::Vertical, true);
  }
  return std::nullopt;
}

}  // namespace velqor::trellix
