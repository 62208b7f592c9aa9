#pragma once

#include <string>
#include <string_view>

#include "base/errors/result.h"
#include "toolkit/trellix/geometry.h"

// Where an element goes along one axis. The types ending in Offset are a keyword, a sign and pixels or a percentage of
// the parent: "left+10", "right-25%".
namespace velqor::trellix {

enum class AnchorType {
  Auto,
  Left,
  Right,
  Top,
  Bottom,
  Center,
  LeftOffset,
  RightOffset,
  TopOffset,
  BottomOffset,
  CenterOffset,
};

// The point of an element that its position designates.
struct Anchor {
  AnchorType Type = AnchorType::Auto;
  int Value = 0;
  bool IsPercentage = false;
  trellix::Axis Axis = trellix::Axis::Horizontal;  // vertical for "top" and "bottom"
  std::string Raw{};                               // the trimmed source text

  // How far that point lies from the start of an element that is `own` long.
  int CalculateAnchorOffset(int own, int parentSize) const;

  // Reports a text that NewAnchor did not understand.
  Status Validate() const;
};

velqor::Result<Anchor> NewAnchorE(std::string_view source);

// Falls back to auto.
Anchor NewAnchor(std::string_view source);

enum class PositionType {
  Exact,       // "12", "12px" from the parent's start
  Percentage,  // "50%"
  Center,
  Top,
  Bottom,
  Left,
  Right,
  Auto,  // the parent's start
  BottomOffset,
  TopOffset,
  LeftOffset,
  RightOffset,
  CenterOffset,
};

struct Position {
  PositionType Type = PositionType::Exact;
  int Value = 0;
  bool IsPercentage = false;
  std::string Raw{};  // the trimmed source text

  // Where an element that is `own` long begins, inside a parent that begins at `start` and is `size` long.
  int Calculate(int start, int size, int own) const;
  int CalculateWithAnchor(int start, int size, int own, const Anchor& anchor) const;

  bool IsCenter() const { return Type == PositionType::Center || Type == PositionType::CenterOffset; }
  bool IsEdge() const { return Type >= PositionType::Top && Type <= PositionType::Right; }

  // Reports a text that NewPosition did not understand.
  Status Validate() const;
};

velqor::Result<Position> NewPositionE(std::string_view source);

// Falls back to the centre.
Position NewPosition(std::string_view source);

}  // namespace velqor::trellix
