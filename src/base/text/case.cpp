#include <utf8proc.h>

#include <algorithm>

#include "base/text/text.h"
#include "base/text/utf8.h"

namespace velqor::text {
namespace {

char32_t lower(char32_t code) {
  if (code < 0x80) return static_cast<char32_t>(LowerASCII(static_cast<char>(code)));
  return static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(code)));
}

char32_t upper(char32_t code) {
  // The library maps "ß" to its capital form, which Unicode's simple mapping does not.
  return code == U'ß' ? code : static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(code)));
}

// The dotted and the dotless Turkish I have case partners in ASCII, but fold to neither.
char32_t fold(char32_t code) { return code == U'İ' || code == U'ı' ? code : lower(code < 0x80 ? code : upper(code)); }

std::string mapCharacters(std::string_view text, char32_t (*map)(char32_t)) {
  std::string mapped;
  mapped.reserve(text.size());
  while (!text.empty()) AppendCharacter(mapped, map(TakeCharacter(text)));
  return mapped;
}

}  // namespace

std::string Lower(std::string_view text) { return mapCharacters(text, lower); }

std::string Upper(std::string_view text) { return mapCharacters(text, upper); }

bool EqualFold(std::string_view a, std::string_view b) {
  while (!a.empty() && !b.empty()) {
    const char32_t x = TakeCharacter(a);
    const char32_t y = TakeCharacter(b);
    if (x != y && fold(x) != fold(y)) return false;
  }
  return a.empty() && b.empty();
}

bool EndsWithFold(std::string_view text, std::string_view lowerSuffix) {
  return text.size() >= lowerSuffix.size() &&
         std::ranges::equal(text.substr(text.size() - lowerSuffix.size()), lowerSuffix, {}, LowerASCII);
}

}  // namespace velqor::text
