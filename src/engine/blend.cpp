#include "engine/blend.h"

#include <emmintrin.h>

#include <cstring>

namespace velqor::engine {
namespace {

using Quad = __m128i;  // four pixels
using Pair = __m128i;  // two pixels, with 16 bits for each channel

Pair low(Quad pixels) { return _mm_unpacklo_epi8(pixels, _mm_setzero_si128()); }
Pair high(Quad pixels) { return _mm_unpackhi_epi8(pixels, _mm_setzero_si128()); }
Quad repeated(Pixel color) { return _mm_set1_epi32(static_cast<int>(color)); }

// a × b / 255 for each channel, exactly rounded.
Pair multiply(Pair a, Pair b) {
  return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(a, b), _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

Pair over(Pair front, Pair back) {
  constexpr int EachFromAlpha = _MM_SHUFFLE(3, 3, 3, 3);
  const Pair alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(front, EachFromAlpha), EachFromAlpha);
  return _mm_add_epi16(front, multiply(back, _mm_xor_si128(alpha, _mm_set1_epi16(255))));
}

Quad over(Pair frontLow, Pair frontHigh, Quad back) {
  return _mm_packus_epi16(over(frontLow, low(back)), over(frontHigh, high(back)));
}

template <int Count, class Value>
Quad load(const Value* values) {
  if constexpr (Count * sizeof(Value) == sizeof(Quad)) {
    return _mm_loadu_si128(reinterpret_cast<const Quad*>(values));
  } else {
    int bits = 0;
    std::memcpy(&bits, values, Count * sizeof(Value));
    return _mm_cvtsi32_si128(bits);
  }
}

// Replaces the target by `mix(target, source)`: four pixels at a time, and the rest of each row singly.
template <class Value, class Mix>
[[gnu::flatten]] void combine(Rows<Pixel> target, Size size, Rows<const Value> source, Mix mix) {
  for (int y = 0; y < size.Height; ++y) {
    Pixel* row = target.First + y * target.Stride;
    const Value* values = source.First + y * source.Stride;
    int x = 0;
    for (; x + 4 <= size.Width; x += 4) {
      _mm_storeu_si128(reinterpret_cast<Quad*>(row + x), mix(load<4>(row + x), load<4>(values + x)));
    }
    for (; x < size.Width; ++x) {
      row[x] = static_cast<Pixel>(_mm_cvtsi128_si32(mix(load<1>(row + x), load<1>(values + x))));
    }
  }
}

}  // namespace

void BlendColor(Rows<Pixel> target, Size size, Pixel color) {
  const Rows<const Pixel> unread{target.First, target.Stride};
  const Quad quad = repeated(color);
  if (color >> 24 == 255) {
    combine(target, size, unread, [quad](Quad, Quad) { return quad; });
  } else if (color != 0) {
    combine(target, size, unread, [front = low(quad)](Quad back, Quad) { return over(front, front, back); });
  }
}

void BlendPixels(Rows<Pixel> target, Size size, Rows<const Pixel> source) {
  combine(target, size, source, [](Quad back, Quad front) { return over(low(front), high(front), back); });
}

void BlendMask(Rows<Pixel> target, Size size, Pixel color, Rows<const uint8_t> mask) {
  combine(target, size, mask, [ink = low(repeated(color))](Quad back, Quad coverage) {
    const Quad twice = _mm_unpacklo_epi8(coverage, coverage);
    const Quad perChannel = _mm_unpacklo_epi16(twice, twice);
    return over(multiply(ink, low(perChannel)), multiply(ink, high(perChannel)), back);
  });
}

}  // namespace velqor::engine
