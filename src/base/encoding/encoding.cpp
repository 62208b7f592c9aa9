#include "base/encoding/encoding.h"

#include <array>
#include <cstdint>

namespace velqor::encoding {
namespace {

// The digits of one base, and the way back from a character to its value.
class Alphabet {
 public:
  constexpr explicit Alphabet(std::string_view digits, std::string_view otherCase = {}) : digits_(digits) {
    values_.fill(-1);
    for (const std::string_view spelling : {digits, otherCase}) {
      for (size_t i = 0; i < spelling.size(); ++i) values_[static_cast<uint8_t>(spelling[i])] = static_cast<int8_t>(i);
    }
  }

  char Digit(uint32_t value) const { return digits_[value % digits_.size()]; }

  // Negative for a character that is no digit.
  int Value(char digit) const { return values_[static_cast<uint8_t>(digit)]; }

 private:
  std::string_view digits_;
  std::array<int8_t, 256> values_{};
};

constexpr Alphabet Hex{"0123456789abcdef", "0123456789ABCDEF"};
constexpr Alphabet Standard{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"};
constexpr Alphabet URLSafe{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"};

const Alphabet& alphabetOf(Base64 form) { return form == Base64::RawURL ? URLSafe : Standard; }

Error illegalBase64(size_t offset) { return Errorf("illegal base64 data at input byte {}", offset); }

}  // namespace

std::string EncodeHex(std::string_view bytes) {
  std::string text;
  text.reserve(2 * bytes.size());
  for (const uint8_t byte : bytes) text.append({Hex.Digit(byte >> 4), Hex.Digit(byte)});
  return text;
}

Result<std::string> DecodeHex(std::string_view text) {
  std::string bytes(text.size() / 2, '\0');
  for (size_t i = 0; i < text.size(); ++i) {
    const int value = Hex.Value(text[i]);
    if (value < 0) return Errorf("invalid hexadecimal digit at byte {}", i);
    if (i / 2 == bytes.size()) return Error("odd number of hexadecimal digits");
    bytes[i / 2] = static_cast<char>(bytes[i / 2] << 4 | value);
  }
  return bytes;
}

std::string EncodeBase64(std::string_view bytes, Base64 form) {
  const Alphabet& alphabet = alphabetOf(form);
  std::string text;
  uint32_t pending = 0;
  int pendingBits = 0;
  for (const uint8_t byte : bytes) {
    pending = pending << 8 | byte;
    for (pendingBits += 8; pendingBits >= 6; pendingBits -= 6) text += alphabet.Digit(pending >> (pendingBits - 6));
  }
  if (pendingBits > 0) text += alphabet.Digit(pending << (6 - pendingBits));
  while (form == Base64::Standard && text.size() % 4 != 0) text += '=';
  return text;
}

Result<std::string> DecodeBase64(std::string_view text, Base64 form) {
  const Alphabet& alphabet = alphabetOf(form);
  std::string bytes(text.size() / 4 * 3 + 2, '\0');
  size_t size = 0;
  uint32_t pending = 0;
  int pendingBits = 0;
  int fill = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (const int value = alphabet.Value(text[i]); value >= 0 && fill == 0) {
      pending = pending << 6 | static_cast<uint32_t>(value);
      if ((pendingBits += 6) >= 8) bytes[size++] = static_cast<char>(pending >> (pendingBits -= 8));
    } else if (text[i] == '=' && form == Base64::Standard && fill < 2) {
      ++fill;
    } else if (text[i] != '\r' && text[i] != '\n') {
      return illegalBase64(i);
    }
  }
  // Six bits left over are a character that makes no byte; every two others stand for one "=".
  if (pendingBits == 6 || (form == Base64::Standard && fill != pendingBits / 2)) return illegalBase64(text.size());
  bytes.resize(size);
  return bytes;
}

}  // namespace velqor::encoding
