#pragma once

#include <cstdint>

namespace velqor::engine {

// A colour with straight alpha; opaque unless said otherwise.
struct Color {
  uint8_t R = 0;
  uint8_t G = 0;
  uint8_t B = 0;
  uint8_t A = 255;

  bool operator==(const Color&) const = default;
};

inline constexpr Color Transparent{0, 0, 0, 0};
inline constexpr Color Black{0, 0, 0};
inline constexpr Color White{255, 255, 255};

// A colour as images store it: 0xAARRGGBB, each channel already multiplied by the alpha.
using Pixel = uint32_t;

constexpr Pixel ToPixel(Color color) {
  const auto weighted = [&](Pixel channel) { return (channel * color.A + 127) / 255; };
  return Pixel{color.A} << 24 | weighted(color.R) << 16 | weighted(color.G) << 8 | weighted(color.B);
}

constexpr Color ToColor(Pixel pixel) {
  const Pixel alpha = pixel >> 24;
  if (alpha == 0) return Transparent;
  const auto channel = [&](int shift) {
    return static_cast<uint8_t>(((pixel >> shift & 0xFF) * 255 + alpha / 2) / alpha);
  };
  return {channel(16), channel(8), channel(0), static_cast<uint8_t>(alpha)};
}

}  // namespace velqor::engine
