#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "toolkit/trellix/align.h"
#include "toolkit/trellix/element.h"
#include "toolkit/trellix/flex_line.h"

namespace velqor::trellix {

enum class Direction { Row, Column, RowReverse, ColumnReverse };

enum class LayoutMode {
  Flex,     // side by side, in the container's direction
  Overlay,  // on top of each other: each child places itself inside the padding
};

// The layout element that has children. An auto size fits them. Nothing is cached between passes.
class Container : public Placeable<Container, BaseElement> {
 public:
  Container& WithDirection(Direction direction) { return store(direction_, direction); }
  Container& WithLayoutMode(LayoutMode mode) { return store(layoutMode_, mode); }

  // The gap between neighbours: x in rows, y in columns.
  Container& WithSpacing(std::string_view x, std::string_view y);
  Container& WithGap(std::string_view gap) { return WithSpacing(gap, gap); }

  // A percentage refers to the parent while the container is measured, and to the container when it is filled.
  Container& WithPadding(std::string_view x, std::string_view y);
  Container& WithPaddingAll(std::string_view padding) { return WithPadding(padding, padding); }

  // Across the main axis: y in rows, x in columns.
  Container& WithAlign(std::string_view x, std::string_view y);

  // Along the main axis: x in rows, y in columns.
  Container& WithItemsAlign(std::string_view x, std::string_view y);

  // The container keeps the child alive. It must not end up inside itself.
  Container& Add(std::shared_ptr<Element> child);

  // Removes the first occurrence, if there is one.
  Container& Remove(const Element& child);
  std::span<const std::shared_ptr<Element>> GetChildren() const { return children_; }

  Result Calculate(const Context& context) override;
  Dimensions Measure(const Context& context) override;
  Status Validate() const override;

 private:
  std::optional<FlexLine> lineIn(const Context& context) const;

  Direction direction_ = Direction::Row;
  LayoutMode layoutMode_ = LayoutMode::Flex;
  Axes<Size> spacing_;
  Axes<Size> padding_;
  Axes<AlignType> align_;
  Axes<AlignType> itemsAlign_;
  std::vector<std::shared_ptr<Element>> children_;
};

// Drops the first pointer to `element` from a list of children, if there is one.
template <class T>
void RemoveFirst(std::vector<std::shared_ptr<T>>& children, const Element& element) {
  const auto found = std::ranges::find_if(children, [&](const auto& child) { return child.get() == &element; });
  if (found != children.end()) children.erase(found);
}

}  // namespace velqor::trellix
