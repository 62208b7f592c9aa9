#pragma once

#include <string>
#include <string_view>

#include "base/errors/result.h"

// Bytes written as text.
namespace velqor::encoding {

// Writes lower-case digits; reads either case.
std::string EncodeHex(std::string_view bytes);
Result<std::string> DecodeHex(std::string_view text);

enum class Base64 {
  Standard,     // "+" and "/", filled with "="
  RawStandard,  // "+" and "/", no fill
  RawURL,       // "-" and "_", no fill
};

std::string EncodeBase64(std::string_view bytes, Base64 form);

// Line breaks are skipped, and the unused low bits of the last character are not examined.
Result<std::string> DecodeBase64(std::string_view text, Base64 form);

}  // namespace velqor::encoding
