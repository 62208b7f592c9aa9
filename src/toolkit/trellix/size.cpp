#include "toolkit/trellix/size.h"

#include <algorithm>
#include <optional>

#include "base/text/text.h"
#include "toolkit/trellix/numbers.h"

namespace velqor::trellix {
namespace {

constexpr std::string_view CalcOpening = "calc(";

std::optional<Size> parseFlex(std::string_view afterKeyword) {
  if (afterKeyword.empty()) return Size{.Type = SizeType::Flex, .Weight = 1};
  const auto weight = afterKeyword.starts_with('-') ? ParseInteger(afterKeyword.substr(1)) : std::nullopt;
  if (!weight || *weight < 1) return std::nullopt;
  return Size{.Type = SizeType::Flex, .Weight = *weight};
}

bool isCalc(std::string_view source) {
  return source.ends_with(')') &&
         std::ranges::equal(source.substr(0, CalcOpening.size()), CalcOpening, {}, text::LowerASCII);
}

std::optional<Size> parseSize(std::string_view source) {
  if (source == "auto") return Size{.Type = SizeType::Auto};
  if (source.starts_with("flex")) return parseFlex(text::TrimPrefix(source, "flex"));
  if (isCalc(source)) {
    const auto expression = text::TrimSuffix(source.substr(CalcOpening.size()), ")");
    return Size{.Type = SizeType::Calc, .CalcExpr = std::string(text::Trim(expression))};
  }
  const bool percentage = source.ends_with('%');
  const auto value = ParseInteger(text::TrimSuffix(source, percentage ? "%" : "px"));
  if (!value) return std::nullopt;
  return Size{.Type = percentage ? SizeType::Percentage : SizeType::Exact, .Value = *value};
}

}  // namespace

int Size::Calculate(int parent, int content) const {
  switch (Type) {
    case SizeType::Exact: return Clamp(Value);
    case SizeType::Percentage: return Clamp(PercentOf(parent, Value));
    case SizeType::Auto: return Clamp(parent == Unbounded ? content : std::min(parent, content));
    case SizeType::Flex: return Clamp(parent);
    case SizeType::Calc: return Clamp(EvaluateCalc(CalcExpr, parent).value_or(0));
  }
  return 0;
}

int Size::Clamp(int length) const {
  length = std::max(length, MinValue);
  return MaxValue == Unbounded ? length : std::min(length, MaxValue);
}

Size Size::WithMin(int length) const {
  Size bounded = *this;
  bounded.MinValue = length;
  return bounded;
}

Size Size::WithMax(int length) const {
  Size bounded = *this;
  bounded.MaxValue = length;
  return bounded;
}

Status Size::Validate() const {
  if (Raw.empty()) return {};
  if (IsAuto() && Raw != "auto") return Errorf("unknown size {} (fell back to auto)", text::Quote(Raw));
  if (IsCalc() && !EvaluateCalc(CalcExpr, 100)) return Errorf("invalid calc expression {}", text::Quote(CalcExpr));
  return {};
}

velqor::Result<Size> NewSizeE(std::string_view source) {
  if (parseSize(text::Trim(source))) return NewSize(source);
  return Errorf(R"-(unknown size {} (expected "auto", "flex", "flex-N", "N", "Npx", "N%" or "calc(...)"))-",
                text::Quote(source));
}

Size NewSize(std::string_view source) {
  source = text::Trim(source);
  Size size = parseSize(source).value_or(Size{.Type = SizeType::Auto});
  size.Raw = source;
  return size;
}

}  // namespace velqor::trellix
