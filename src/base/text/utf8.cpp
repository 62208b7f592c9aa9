#include "base/text/utf8.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdint>

namespace velqor::text {
namespace {

constexpr size_t MaxCharacterSize = 4;

constexpr bool isHighSurrogate(char32_t code) { return code >= 0xD800 && code <= 0xDBFF; }
constexpr bool isLowSurrogate(char32_t code) { return code >= 0xDC00 && code <= 0xDFFF; }

}  // namespace

Character FirstCharacter(std::string_view text) {
  if (text.empty()) return {};
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  if (bytes[0] < 0x80) return {bytes[0], 1};

  utf8proc_int32_t code = 0;
  const auto available = static_cast<utf8proc_ssize_t>(std::min(text.size(), MaxCharacterSize));
  const auto size = utf8proc_iterate(bytes, available, &code);
  if (size <= 0) return {ReplacementCharacter, 1};
  return {static_cast<char32_t>(code), static_cast<size_t>(size)};
}

Character LastCharacter(std::string_view text) {
  if (text.empty()) return {};
  for (size_t size = 1; size <= std::min(text.size(), MaxCharacterSize); ++size) {
    const Character character = FirstCharacter(text.substr(text.size() - size));
    if (character.Valid() && character.Size == size) return character;
  }
  return {ReplacementCharacter, 1};
}

char32_t TakeCharacter(std::string_view& text) {
  const Character character = FirstCharacter(text);
  text.remove_prefix(character.Size);
  return character.Code;
}

void AppendCharacter(std::string& text, char32_t code) {
  if (code < 0x80) return text.push_back(static_cast<char>(code));
  if (code > 0x10FFFF || isHighSurrogate(code) || isLowSurrogate(code)) code = ReplacementCharacter;
  uint8_t bytes[MaxCharacterSize];
  text.append(bytes, bytes + utf8proc_encode_char(static_cast<utf8proc_int32_t>(code), bytes));
}

std::u32string ToUTF32(std::string_view text) {
  std::u32string codes;
  while (!text.empty()) codes.push_back(TakeCharacter(text));
  return codes;
}

std::string FromUTF32(std::u32string_view codes) {
  std::string text;
  for (const char32_t code : codes) AppendCharacter(text, code);
  return text;
}

std::string FromUTF16LE(std::string_view bytes) {
  const size_t count = bytes.size() / 2;
  const auto unit = [&](size_t i) -> char32_t {
    return static_cast<uint8_t>(bytes[2 * i]) | static_cast<uint8_t>(bytes[2 * i + 1]) << 8;
  };
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    char32_t code = unit(i);
    if (isHighSurrogate(code) && i + 1 < count && isLowSurrogate(unit(i + 1))) {
      code = 0x10000 + ((code - 0xD800) << 10) + (unit(++i) - 0xDC00);
    }
    AppendCharacter(text, code);
  }
  return text;
}

bool IsValidUTF8(std::string_view text) {
  while (!text.empty()) {
    const Character character = FirstCharacter(text);
    if (!character.Valid()) return false;
    text.remove_prefix(character.Size);
  }
  return true;
}

std::string ToValidUTF8(std::string_view text, std::string_view replacement) {
  std::string valid;
  for (bool inBadRun = false; !text.empty();) {
    const Character character = FirstCharacter(text);
    if (character.Valid()) {
      valid.append(text.substr(0, character.Size));
    } else if (!inBadRun) {
      valid.append(replacement);
    }
    inBadRun = !character.Valid();
    text.remove_prefix(character.Size);
  }
  return valid;
}

std::string_view TrimBOM(std::string_view text) {
  constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
  return text.starts_with(ByteOrderMark) ? text.substr(ByteOrderMark.size()) : text;
}

}  // namespace velqor::text
