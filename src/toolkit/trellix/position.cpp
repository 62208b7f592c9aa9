#include "toolkit/trellix/position.h"

#include <optional>

#include "base/text/text.h"
#include "toolkit/trellix/numbers.h"

namespace velqor::trellix {
namespace {

// What a keyword means on its own and with an offset, as a position and as an anchor.
struct Keyword {
  std::string_view Name;
  PositionType AsPosition, AsOffsetPosition;
  AnchorType AsAnchor, AsOffsetAnchor;
  trellix::Axis Axis = Axis::Horizontal;
};

constexpr Keyword Keywords[] = {
    {"center", PositionType::Center, PositionType::CenterOffset, AnchorType::Center, AnchorType::CenterOffset},
    {"left", PositionType::Left, PositionType::LeftOffset, AnchorType::Left, AnchorType::LeftOffset},
    {"right", PositionType::Right, PositionType::RightOffset, AnchorType::Right, AnchorType::RightOffset},
    {"top", PositionType::Top, PositionType::TopOffset, AnchorType::Top, AnchorType::TopOffset, Axis::Vertical},
    {"bottom", PositionType::Bottom, PositionType::BottomOffset, AnchorType::Bottom, AnchorType::BottomOffset,
     Axis::Vertical},
};

// The offset in "<keyword>+N" or "<keyword>-N%". N may carry a sign of its own, so "left+{}" formats any number.
std::optional<int> offsetAfter(std::string_view keyword, std::string_view source) {
  if (!source.starts_with(keyword)) return std::nullopt;
  source.remove_prefix(keyword.size());
  if (!source.starts_with('+') && !source.starts_with('-')) return std::nullopt;
  const auto offset = ParseInteger(text::TrimSuffix(source.substr(1), "%"));
  return offset && source.starts_with('-') ? Saturate(-int64_t{*offset}) : offset;
}

std::optional<Anchor> parseAnchor(std::string_view source) {
  if (source == "auto") return Anchor{};
  for (const Keyword& keyword : Keywords) {
    if (source == keyword.Name) return Anchor{.Type = keyword.AsAnchor, .Axis = keyword.Axis};
    if (const auto offset = offsetAfter(keyword.Name, source)) {
      return Anchor{keyword.AsOffsetAnchor, *offset, source.ends_with('%'), keyword.Axis};
    }
  }
  return std::nullopt;
}

std::optional<Position> parsePosition(std::string_view source) {
  if (source == "auto") return Position{.Type = PositionType::Auto};
  const bool percentage = source.ends_with('%');
  for (const Keyword& keyword : Keywords) {
    if (source == keyword.Name) return Position{.Type = keyword.AsPosition};
    if (const auto offset = offsetAfter(keyword.Name, source)) {
      return Position{keyword.AsOffsetPosition, *offset, percentage};
    }
  }
  const auto value = ParseInteger(text::TrimSuffix(source, percentage ? "%" : "px"));
  if (!value) return std::nullopt;
  return Position{percentage ? PositionType::Percentage : PositionType::Exact, *value, percentage};
}

}  // namespace

int Anchor::CalculateAnchorOffset(int own, int parentSize) const {
  const int64_t offset = IsPercentage ? PercentOf(parentSize, Value) : Value;
  switch (Type) {
    using enum AnchorType;
    case Right:
    case Bottom: return own;
    case Center: return own / 2;
    case LeftOffset:
    case TopOffset: return Saturate(offset);
    case RightOffset:
    case BottomOffset: return Saturate(own + offset);
    case CenterOffset: return Saturate(own / 2 + offset);
    default: return 0;
  }
}

Status Anchor::Validate() const {
  if (Raw.empty() || Type != AnchorType::Auto || Raw == "auto") return {};
  return Errorf("unknown anchor {} (fell back to auto)", text::Quote(Raw));
}

velqor::Result<Anchor> NewAnchorE(std::string_view source) {
  if (parseAnchor(text::Trim(source))) return NewAnchor(source);
  return Errorf("unknown anchor {}", text::Quote(source));
}

Anchor NewAnchor(std::string_view source) {
  source = text::Trim(source);
  Anchor anchor = parseAnchor(source).value_or(Anchor{});
  anchor.Raw = source;
  return anchor;
}

int Position::Calculate(int start, int size, int own) const {
  const int64_t offset = IsPercentage ? PercentOf(size, Value) : Value;
  const int64_t slack = int64_t{size} - own;
  switch (Type) {
    using enum PositionType;
    case Exact:
    case Percentage:
    case TopOffset:
    case LeftOffset: return Saturate(start + offset);
    case Center: return Saturate(start + slack / 2);
    case CenterOffset: return Saturate(start + slack / 2 + offset);
    case Bottom:
    case Right: return Saturate(start + slack);
    case BottomOffset:
    case RightOffset: return Saturate(start + slack + offset);
    default: return start;
  }
}

int Position::CalculateWithAnchor(int start, int size, int own, const Anchor& anchor) const {
  return Saturate(int64_t{Calculate(start, size, own)} - anchor.CalculateAnchorOffset(own, size));
}

Status Position::Validate() const {
  if (Raw.empty() || Type != PositionType::Center || Raw == "center") return {};
  return Errorf("unknown position {} (fell back to center)", text::Quote(Raw));
}

velqor::Result<Position> NewPositionE(std::string_view source) {
  if (parsePosition(text::Trim(source))) return NewPosition(source);
  return Errorf("unknown position {}", text::Quote(source));
}

Position NewPosition(std::string_view source) {
  source = text::Trim(source);
  Position position = parsePosition(source).value_or(Position{.Type = PositionType::Center});
  position.Raw = source;
  return position;
}

}  // namespace velqor::trellix
