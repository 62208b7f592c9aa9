#include "engine/font.h"

#include <stb_truetype.h>

namespace velqor::engine {
namespace {

constexpr size_t OffsetTableSize = 12;
constexpr size_t UnitsPerEmOffset = 18;
constexpr int KernSlotBits = 13;

// Blending works on display values rather than on light, which starves the edges of bright text on a dark ground.
// This curve gives the weight back.
uint8_t strengthened(uint8_t coverage) {
  return static_cast<uint8_t>(coverage + coverage * (255 - coverage) * 2 / (255 * 5));
}

}  // namespace

struct Font::Tables {
  struct KernSlot {
    uint32_t Pair = 0;
    int Kern = 0;
  };

  stbtt_fontinfo Info{};
  Dimensions Measures;

  // Looking a pair up in the font takes longer than drawing both glyphs. All sizes share these answers.
  std::vector<KernSlot> Kerns;
};

Font::Font() : tables_(std::make_unique<Tables>()) {}
Font::~Font() = default;

Result<std::shared_ptr<const Font>> Font::Parse(std::string_view bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  auto font = std::make_shared<Font>();
  auto& [info, measures, kerns] = *font->tables_;
  if (bytes.size() < OffsetTableSize || stbtt_GetFontOffsetForIndex(data, 0) != 0 || !stbtt_InitFont(&info, data, 0)) {
    return Errorf("invalid font");
  }
  const unsigned char* em = data + info.head + UnitsPerEmOffset;
  measures.Em = em[0] << 8 | em[1];
  stbtt_GetFontVMetrics(&info, &measures.Ascent, &measures.Descent, &measures.LineGap);
  measures.Descent = -measures.Descent;
  return font;
}

Font::Dimensions Font::Measures() const { return tables_->Measures; }

int Font::GlyphIndex(char32_t code) const { return stbtt_FindGlyphIndex(&tables_->Info, static_cast<int>(code)); }

int Font::Advance(int glyph) const {
  int advance = 0;
  stbtt_GetGlyphHMetrics(&tables_->Info, glyph, &advance, nullptr);
  return advance;
}

int Font::Kern(int left, int right) const {
  if (left == 0 || right == 0) return 0;
  if (tables_->Kerns.empty()) tables_->Kerns.resize(1 << KernSlotBits);
  const uint32_t pair = static_cast<uint32_t>(left) << 16 | static_cast<uint32_t>(right);
  Tables::KernSlot& slot = tables_->Kerns[pair * 0x9E3779B1u >> (32 - KernSlotBits)];
  if (slot.Pair != pair) slot = {pair, stbtt_GetGlyphKernAdvance(&tables_->Info, left, right)};
  return slot.Kern;
}

GlyphMask Font::Rasterize(int glyph, int size, float shift) const {
  const stbtt_fontinfo* info = &tables_->Info;
  const float scale = static_cast<float>(size) / static_cast<float>(tables_->Measures.Em);
  Rect box;
  stbtt_GetGlyphBitmapBoxSubpixel(info, glyph, scale, scale, shift, 0, &box.Left, &box.Top, &box.Right, &box.Bottom);
  if (box.Empty()) return {};

  // Blending is fastest on whole groups of four pixels.
  const int stride = (box.Width() + 3) / 4 * 4;
  GlyphMask mask{Rect::At(box.TopLeft(), {stride, box.Height()})};
  mask.Coverage.resize(static_cast<size_t>(stride * box.Height()));
  stbtt_MakeGlyphBitmapSubpixel(info, mask.Coverage.data(), box.Width(), box.Height(), stride, scale, scale, shift, 0,
                                glyph);
  for (uint8_t& coverage : mask.Coverage) coverage = strengthened(coverage);
  return mask;
}

}  // namespace velqor::engine
