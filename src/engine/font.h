#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "base/errors/result.h"
#include "engine/geometry.h"

namespace velqor::engine {

// How much of each pixel a glyph covers, from 0 to 255.
struct GlyphMask {
  Rect Bounds;                    // measured from the pen on the baseline
  std::vector<uint8_t> Coverage;  // row after row
};

// A parsed OpenType font, for one thread. Its lengths are in its own units; a Face turns them into pixels.
class Font {
 public:
  struct Dimensions {
    int Em = 0;
    int Ascent = 0;
    int Descent = 0;  // positive below the baseline
    int LineGap = 0;
  };

  // Reads only the table headers. The bytes must outlive the font and be our own: the reader trusts them.
  static Result<std::shared_ptr<const Font>> Parse(std::string_view bytes);

  Font();
  ~Font();

  Dimensions Measures() const;

  // 0, the missing-glyph shape, for a character that the font lacks.
  int GlyphIndex(char32_t code) const;

  int Advance(int glyph) const;
  int Kern(int left, int right) const;

  // The unhinted glyph at `size` pixels to the em, moved right by a fraction of a pixel.
  GlyphMask Rasterize(int glyph, int size, float shift) const;

 private:
  struct Tables;
  std::unique_ptr<Tables> tables_;
};

}  // namespace velqor::engine
