#pragma once

#include <optional>
#include <string_view>

// The numbers inside sizes, positions and anchors.
namespace velqor::trellix {

// An optional sign and decimal digits, within the range of an int.
std::optional<int> ParseInteger(std::string_view text);

// Truncated toward zero, and kept within the range of an int.
int Truncate(double pixels);
int PercentOf(int length, double percent);

// The value of the inside of "calc(...)": numbers with an optional "px" or "%" (of `base`), joined by + - * and /
// without parentheses. None for anything else, and for a division by zero.
std::optional<int> EvaluateCalc(std::string_view expression, int base);

}  // namespace velqor::trellix
