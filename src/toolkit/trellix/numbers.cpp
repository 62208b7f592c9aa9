#include "toolkit/trellix/numbers.h"

#include <charconv>
#include <cmath>
#include <string>

#include "base/text/text.h"
#include "toolkit/trellix/geometry.h"

namespace velqor::trellix {
namespace {

bool skip(std::string_view& text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

// Takes an optional sign, and gives 1 or -1.
int takeSign(std::string_view& text) {
  if (skip(text, "-")) return -1;
  skip(text, "+");
  return 1;
}

std::optional<double> takeNumber(std::string_view& text) {
  const std::string_view digits = text.substr(0, text.find_first_not_of("0123456789."));
  text.remove_prefix(digits.size());
  double number = 0;
  const auto [end, failure] = std::from_chars(digits.begin(), digits.end(), number);
  if (failure != std::errc() || end != digits.end()) return std::nullopt;
  return number;
}

std::optional<int> takeFactor(std::string_view& text, int base) {
  const int sign = takeSign(text);
  const auto number = takeNumber(text);
  if (!number) return std::nullopt;
  const bool percentage = !skip(text, "px") && skip(text, "%");
  return percentage ? PercentOf(base, sign * *number) : Truncate(sign * *number);
}

std::optional<int> takeTerm(std::string_view& text, int base) {
  auto value = takeFactor(text, base);
  while (value) {
    const bool divide = skip(text, "/");
    if (!divide && !skip(text, "*")) break;
    const auto factor = takeFactor(text, base);
    if (!factor || (divide && *factor == 0)) return std::nullopt;
    value = Saturate(divide ? int64_t{*value} / *factor : int64_t{*value} * *factor);
  }
  return value;
}

std::optional<int> takeSum(std::string_view& text, int base) {
  auto value = takeTerm(text, base);
  while (value && (text.starts_with('+') || text.starts_with('-'))) {
    const int64_t sign = takeSign(text);
    const auto term = takeTerm(text, base);
    if (!term) return std::nullopt;
    value = Saturate(*value + sign * *term);
  }
  return value;
}

}  // namespace

std::optional<int> ParseInteger(std::string_view text) {
  const int sign = takeSign(text);
  const auto magnitude = text::ParseUnsigned(text);
  if (!magnitude || *magnitude > std::numeric_limits<uint32_t>::max()) return std::nullopt;
  const int64_t value = sign * static_cast<int64_t>(*magnitude);
  if (value != Saturate(value)) return std::nullopt;
  return Saturate(value);
}

int Truncate(double pixels) {
  if (std::isnan(pixels)) return 0;
  return static_cast<int>(std::clamp<double>(pixels, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int PercentOf(int length, double percent) { return Truncate(length * percent / 100); }

std::optional<int> EvaluateCalc(std::string_view expression, int base) {
  std::string compact(expression);
  std::erase_if(compact, [](char c) { return c == ' ' || c == '\t'; });
  std::string_view rest = compact;
  const auto value = takeSum(rest, base);
  return rest.empty() ? value : std::nullopt;
}

}  // namespace velqor::trellix
