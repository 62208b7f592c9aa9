#include "engine/face.h"

#include <utility>

#include "base/text/utf8.h"

namespace velqor::engine {
namespace {

// All characters without a glyph share this entry, so no text makes the cache larger than the fonts.
constexpr char32_t Missing = 0xFFFFFFFF;

// Font units as a length at `size`, rounded half away from zero.
Fixed scaled(int units, int size, int em) {
  const Fixed product = units * ToFixed(size);
  return (product + (product < 0 ? -em : em) / 2) / em;
}

FaceMetrics scaledMetrics(Font::Dimensions font, int size) {
  return {scaled(font.Ascent + font.Descent + font.LineGap, size, font.Em), scaled(font.Ascent, size, font.Em),
          scaled(font.Descent, size, font.Em)};
}

}  // namespace

Face::Face(std::shared_ptr<const Font> font, int size, std::shared_ptr<const Font> fallback)
    : font_(std::move(font)),
      fallback_(std::move(fallback)),
      size_(size),
      metrics_(scaledMetrics(font_->Measures(), size)) {}

Face::Pen Face::After(Pen pen, char32_t code) const {
  const Glyph& next = glyph(code);
  return {pen.X + (pen.Last != nullptr ? kern(*pen.Last, next) : 0) + next.Advance, &next};
}

Face::Pen Face::After(Pen pen, std::string_view text) const {
  while (!text.empty()) pen = After(pen, text::TakeCharacter(text));
  return pen;
}

const Face::Glyph& Face::load(char32_t code) const {
  if (const auto known = glyphs_.find(code); known != glyphs_.end()) return known->second;

  const Font& source = fallback_ && font_->GlyphIndex(code) == 0 ? *fallback_ : *font_;
  const int index = source.GlyphIndex(code);
  const Fixed advance = scaled(source.Advance(index), size_, source.Measures().Em);
  const Glyph& glyph = glyphs_.try_emplace(index != 0 ? code : Missing, Glyph{&source, index, advance}).first->second;
  if (code < CommonCodes) common_[code] = &glyph;
  return glyph;
}

Fixed Face::kern(const Glyph& left, const Glyph& right) const {
  const int units = left.Source == right.Source ? left.Source->Kern(left.Index, right.Index) : 0;
  return units == 0 ? 0 : scaled(units, size_, left.Source->Measures().Em);
}

const GlyphMask& Face::mask(const Glyph& glyph, int phase) const {
  std::optional<GlyphMask>& mask = glyph.Masks[static_cast<size_t>(phase)];
  if (!mask) mask = glyph.Source->Rasterize(glyph.Index, size_, static_cast<float>(phase) / Phases);
  return *mask;
}

}  // namespace velqor::engine
