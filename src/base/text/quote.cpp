#include <fmt/core.h>
#include <utf8proc.h>

#include "base/text/text.h"
#include "base/text/utf8.h"

namespace velqor::text {
namespace {

// Letters, marks, numbers, punctuation, symbols and the plain blank.
bool isPrintable(char32_t code) {
  const auto category = utf8proc_category(static_cast<utf8proc_int32_t>(code));
  return code == ' ' || (category >= UTF8PROC_CATEGORY_LU && category <= UTF8PROC_CATEGORY_SO);
}

std::string escape(char32_t code) {
  constexpr std::u32string_view Special = U"\a\b\f\n\r\t\v\"\\";
  constexpr std::string_view Letters = "abfnrtv\"\\";
  if (const size_t at = Special.find(code); at != Special.npos) return {'\\', Letters[at]};
  if (isPrintable(code)) return FromUTF32({&code, 1});

  const uint32_t number = code;
  if (number < 0x80) return fmt::format("\\x{:02x}", number);
  return number < 0x10000 ? fmt::format("\\u{:04x}", number) : fmt::format("\\U{:08x}", number);
}

}  // namespace

std::string Quote(std::string_view text) {
  std::string quoted = "\"";
  while (!text.empty()) {
    const Character character = FirstCharacter(text);
    quoted += character.Valid() ? escape(character.Code) : fmt::format("\\x{:02x}", static_cast<uint8_t>(text[0]));
    text.remove_prefix(character.Size);
  }
  return quoted + '"';
}

}  // namespace velqor::text
