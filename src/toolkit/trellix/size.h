#pragma once

#include <string>
#include <string_view>

#include "base/errors/result.h"

namespace velqor::trellix {

enum class SizeType {
  Exact,       // "12", "12px"
  Percentage,  // "50%" of the parent
  Auto,        // "auto": the content's length, capped by the parent
  Flex,        // "flex", "flex-2": a share of the free space; on its own, the parent's length
  Calc,        // "calc(100% - 20px)"
};

// As a `MaxValue` or as the parent's length: no limit.
inline constexpr int Unbounded = -1;

// A length along one axis.
struct Size {
  SizeType Type = SizeType::Exact;
  int Value = 0;  // pixels or percent
  int MinValue = 0;
  int MaxValue = Unbounded;
  std::string CalcExpr{};
  int Weight = 0;
  std::string Raw{};  // the trimmed source text

  // The length in pixels, within the bounds. An expression that cannot be evaluated counts as 0.
  int Calculate(int parent, int content) const;
  int Clamp(int length) const;
  int FlexWeight() const { return IsFlex() && Weight > 0 ? Weight : 1; }

  bool IsExact() const { return Type == SizeType::Exact; }
  bool IsPercentage() const { return Type == SizeType::Percentage; }
  bool IsAuto() const { return Type == SizeType::Auto; }
  bool IsFlex() const { return Type == SizeType::Flex; }
  bool IsCalc() const { return Type == SizeType::Calc; }

  [[nodiscard]] Size WithMin(int length) const;
  [[nodiscard]] Size WithMax(int length) const;

  // Reports a text that NewSize did not understand, and an expression that cannot be evaluated.
  Status Validate() const;
};

velqor::Result<Size> NewSizeE(std::string_view source);

// Falls back to auto.
Size NewSize(std::string_view source);

}  // namespace velqor::trellix
