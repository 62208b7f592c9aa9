#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velqor::text {

inline constexpr char32_t ReplacementCharacter = U'\uFFFD';

// One decoded character. A byte that is not part of valid UTF-8 reads as U+FFFD of size 1.
struct Character {
  char32_t Code = 0;
  size_t Size = 0;

  bool Valid() const { return Code != ReplacementCharacter || Size != 1; }
};

// The first and the last character of a text; size 0 when it is empty.
Character FirstCharacter(std::string_view text);
Character LastCharacter(std::string_view text);

// Removes the first character from a text that is not empty, and returns it.
char32_t TakeCharacter(std::string_view& text);

// Surrogates and codes beyond Unicode are appended as U+FFFD.
void AppendCharacter(std::string& text, char32_t code);

std::u32string ToUTF32(std::string_view text);
std::string FromUTF32(std::u32string_view codes);

// Decodes little-endian 16-bit units. An unpaired surrogate becomes U+FFFD; an odd last byte is ignored.
std::string FromUTF16LE(std::string_view bytes);

bool IsValidUTF8(std::string_view text);

// Puts `replacement` in the place of each run of bytes that are not valid UTF-8.
std::string ToValidUTF8(std::string_view text, std::string_view replacement = "\uFFFD");

// The text without a leading byte-order mark.
std::string_view TrimBOM(std::string_view text);

}  // namespace velqor::text
