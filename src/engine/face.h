#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "engine/font.h"

namespace velqor::engine {

// A length in 64ths of a pixel.
using Fixed = int64_t;

constexpr Fixed ToFixed(int pixels) { return Fixed{pixels} * 64; }

// Whole pixels, held far enough below the limit of an int for a layout to add to them.
constexpr int Floor(Fixed length) { return static_cast<int>(std::clamp<Fixed>(length >> 6, -(1 << 29), 1 << 29)); }
constexpr int Ceil(Fixed length) { return Floor(length + 63); }
constexpr int Round(Fixed length) { return Floor(length + 32); }

struct FaceMetrics {
  Fixed Height = 0;  // from one baseline to the next, as the font recommends
  Fixed Ascent = 0;
  Fixed Descent = 0;
};

// A font at one size. It remembers every glyph that it has measured or drawn, and so belongs to one thread.
class Face {
  struct Glyph;

 public:
  // How far a line has been written. It knows the last glyph, so that text added later is kerned against it.
  struct Pen {
    Fixed X = 0;
    const Glyph* Last = nullptr;
  };

  // `size` is in pixels to the em. Characters that `font` lacks come from `fallback`, when there is one.
  Face(std::shared_ptr<const Font> font, int size, std::shared_ptr<const Font> fallback = nullptr);
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;

  // Those of the main font alone.
  const FaceMetrics& Metrics() const { return metrics_; }

  Fixed Advance(char32_t code) const { return glyph(code).Advance; }

  // 0 for a pair that is split between the two fonts.
  Fixed Kern(char32_t left, char32_t right) const { return kern(glyph(left), glyph(right)); }

  // Advances plus kerning.
  Fixed Width(std::string_view text) const { return After({}, text).X; }

  // Where the pen stands once it has written more.
  Pen After(Pen pen, char32_t code) const;
  Pen After(Pen pen, std::string_view text) const;

 private:
  friend class Canvas;

  // Glyphs are drawn at quarters of a pixel, which keeps unhinted text evenly spaced.
  static constexpr int Phases = 4;

  // Characters below this, which takes in Latin and Cyrillic, are found without hashing.
  static constexpr char32_t CommonCodes = 0x460;

  struct Glyph {
    const Font* Source = nullptr;
    int Index = 0;
    Fixed Advance = 0;
    mutable std::array<std::optional<GlyphMask>, Phases> Masks{};
  };

  const Glyph& glyph(char32_t code) const {
    return code < CommonCodes && common_[code] != nullptr ? *common_[code] : load(code);
  }
  const Glyph& load(char32_t code) const;
  Fixed kern(const Glyph& left, const Glyph& right) const;
  const GlyphMask& mask(const Glyph& glyph, int phase) const;

  std::shared_ptr<const Font> font_;
  std::shared_ptr<const Font> fallback_;
  int size_;
  FaceMetrics metrics_;
  mutable std::unordered_map<char32_t, Glyph> glyphs_;
  mutable std::array<const Glyph*, CommonCodes> common_{};
};

}  // namespace velqor::engine
