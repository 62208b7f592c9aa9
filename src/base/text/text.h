#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Everyday operations on UTF-8 text. Returned views point into the argument.
namespace velqor::text {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsLowerASCII(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool IsUpperASCII(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool IsAlphanumeric(char c) { return IsDigit(c) || IsLowerASCII(c) || IsUpperASCII(c); }
constexpr char LowerASCII(char c) { return IsUpperASCII(c) ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr bool IsHexDigit(char c) { return IsDigit(c) || (LowerASCII(c) >= 'a' && LowerASCII(c) <= 'f'); }

// U+0000 to U+001F and U+007F to U+009F.
constexpr bool IsControl(char32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

// Unicode's White_Space property.
bool IsSpace(char32_t code);

// Without white space at the start, the end, or both.
std::string_view TrimStart(std::string_view text);
std::string_view TrimEnd(std::string_view text);
std::string_view Trim(std::string_view text);
inline bool IsBlank(std::string_view text) { return TrimStart(text).empty(); }

// Without any of the given ASCII characters at either end.
std::string_view Trim(std::string_view text, std::string_view characters);

// Without one occurrence of the prefix or suffix, when it is there.
std::string_view TrimPrefix(std::string_view text, std::string_view prefix);
std::string_view TrimSuffix(std::string_view text, std::string_view suffix);

// Unicode's simple case mappings, one character for one. Invalid bytes become U+FFFD.
std::string Lower(std::string_view text);
std::string Upper(std::string_view text);

// Equality without regard to case, by Unicode's simple case folding.
bool EqualFold(std::string_view a, std::string_view b);

// Whether the text, with A to Z lower-cased, ends with `lowerSuffix`.
bool EndsWithFold(std::string_view text, std::string_view lowerSuffix);

// The pieces between the separators, empty ones included; never an empty list.
std::vector<std::string_view> Split(std::string_view text, char separator);

// The words between runs of white space.
std::vector<std::string_view> Fields(std::string_view text);

// What stands before and after the first separator; none without one.
std::optional<std::pair<std::string_view, std::string_view>> Cut(std::string_view text, std::string_view separator);

template <class Texts>
std::string Join(const Texts& texts, std::string_view separator) {
  std::string joined;
  std::string_view glue;
  for (const auto& piece : texts) joined.append(std::exchange(glue, separator)).append(piece);
  return joined;
}

// `from` must not be empty.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// A cause, such as an error's text, as a sentence puts it right before `rest`. Where the sentence goes on with a full
// stop, a cause that ends with one, as the messages of Windows do, leaves its own out.
std::string_view CauseBefore(std::string_view cause, std::string_view rest);

// A number written as ASCII digits alone: no sign, no blanks, no overflow.
std::optional<uint64_t> ParseUnsigned(std::string_view text);

// The text in double quotes, with backslash escapes for quotes, backslashes and whatever does not print.
std::string Quote(std::string_view text);

}  // namespace velqor::text
