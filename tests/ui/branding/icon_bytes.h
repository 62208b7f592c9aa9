#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace velqor::ui::branding {

// Little-endian 32-bit words.
inline std::string Words(std::initializer_list<uint32_t> words) {
  std::string bytes;
  for (const uint32_t word : words) {
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(word >> shift);
  }
  return bytes;
}

struct DIBHeader {
  int32_t Width = 2;
  int32_t Height = 2;
  uint32_t Depth = 32;
  uint32_t Compression = 0;
  uint32_t Colors = 0;
  uint32_t Size = 40;
};

inline std::string DIB(DIBHeader header, const std::string& rest) {
  return Words({header.Size, static_cast<uint32_t>(header.Width), static_cast<uint32_t>(header.Height),
                header.Depth << 16 | 1, header.Compression, 0, 0, 0, header.Colors, 0}) +
         rest;
}

}  // namespace velqor::ui::branding
