#include "ui/branding/dib.h"

#include <array>
#include <bit>
#include <cstdlib>

#include "base/io/io.h"

namespace velqor::ui::branding {
namespace {

using engine::Color;

constexpr size_t BasicHeaderSize = 40;
constexpr size_t MasksSize = 12;
constexpr size_t PaletteEntrySize = 4;
constexpr uint32_t MaxColors = 256;
constexpr uint32_t Plain = 0;
constexpr uint32_t BitFields = 3;

struct Header {
  uint32_t Size = 0;
  int Width = 0;
  int Rows = 0;
  bool BottomUp = false;
  int Depth = 0;  // bits per pixel
  uint32_t Compression = 0;
  uint32_t ColorCount = 0;
};

// Which bits of a pixel hold each channel.
struct Masks {
  uint32_t Red = 0xFF0000;
  uint32_t Green = 0x00FF00;
  uint32_t Blue = 0x0000FF;
};

// Entries beyond those that the file has are black.
using Palette = std::array<Color, MaxColors>;

Result<Header> readHeader(std::string_view bytes) {
  if (bytes.size() < BasicHeaderSize) return Errorf("icon DIB is too small");
  const uint32_t size = io::U32(bytes, 0);
  if (size < BasicHeaderSize || size > bytes.size()) return Errorf("invalid icon DIB header");

  const int width = static_cast<int32_t>(io::U32(bytes, 4));
  const int64_t height = static_cast<int32_t>(io::U32(bytes, 8));
  if (width <= 0 || height == 0) return Errorf("invalid icon DIB dimensions");
  // The height counts the rows of the transparency mask too.
  const int rows = static_cast<int>(std::abs(height) / 2);
  if (rows == 0 || width > MaxIconSide || rows > MaxIconSide) return Errorf("icon DIB dimensions out of range");

  const int depth = io::U16(bytes, 14);
  if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32) {
    return Errorf("unsupported icon DIB bit depth");
  }
  const uint32_t compression = io::U32(bytes, 16);
  if (compression != Plain && compression != BitFields) return Errorf("unsupported icon DIB compression");
  return Header{size, width, rows, height > 0, depth, compression, io::U32(bytes, 32)};
}

// The masks follow the basic header: as part of a larger one, or else at the start of `rest`.
Result<Masks> takeMasks(const Header& header, std::string_view bytes, std::string_view& rest) {
  if (header.Compression != BitFields || (header.Depth != 16 && header.Depth != 32)) {
    return header.Depth == 16 ? Masks{0x7C00, 0x03E0, 0x001F} : Masks{};
  }
  std::string_view stored = bytes.substr(BasicHeaderSize);
  if (header.Size < BasicHeaderSize + MasksSize) {
    if (rest.size() < MasksSize) return Errorf("icon DIB has no color masks");
    stored = rest;
    rest.remove_prefix(MasksSize);
  }
  const Masks masks{io::U32(stored, 0), io::U32(stored, 4), io::U32(stored, 8)};
  return header.Depth == 32 && masks.Red == 0 ? Masks{} : masks;
}

Color readBGR(std::string_view bytes, size_t offset) {
  const auto byte = [&](size_t index) { return static_cast<uint8_t>(bytes[offset + index]); };
  return {byte(2), byte(1), byte(0)};
}

Result<Palette> takePalette(const Header& header, std::string_view& rest) {
  Palette palette;
  if (header.Depth > 8) return palette;
  const uint32_t count = header.ColorCount != 0 ? header.ColorCount : 1u << header.Depth;
  if (count > MaxColors || rest.size() < count * PaletteEntrySize) return Errorf("invalid icon DIB palette");
  for (size_t i = 0; i < count; ++i) palette[i] = readBGR(rest, i * PaletteEntrySize);
  rest.remove_prefix(count * PaletteEntrySize);
  return palette;
}

size_t rowSize(int width, int depth) { return static_cast<size_t>((width * depth + 31) / 32 * 4); }

// Value `x` of a row whose values take 1, 4 or 8 bits, the most significant first.
unsigned packedValue(std::string_view row, size_t x, int depth) {
  const size_t bit = x * static_cast<size_t>(depth);
  return static_cast<uint8_t>(row[bit / 8]) >> (8 - static_cast<size_t>(depth) - bit % 8) & ((1u << depth) - 1);
}

uint8_t channel(uint32_t value, uint32_t mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const uint64_t full = mask >> shift;
  return static_cast<uint8_t>((uint64_t{(value & mask) >> shift} * 255 + full / 2) / full);
}

Color readColor(std::string_view row, size_t x, int depth, const Masks& masks, const Palette& palette) {
  if (depth <= 8) return palette[packedValue(row, x, depth)];
  if (depth == 24) return readBGR(row, 3 * x);
  const uint32_t value = depth == 16 ? io::U16(row, 2 * x) : io::U32(row, 4 * x);
  // Icons from before alpha channels leave that byte at 0.
  const auto alpha = static_cast<uint8_t>(value >> 24 != 0 ? value >> 24 : 255);
  return {channel(value, masks.Red), channel(value, masks.Green), channel(value, masks.Blue), alpha};
}

}  // namespace

Result<engine::Image> DecodeDIB(std::string_view bytes) {
  const Header header = TRY(readHeader(bytes));
  std::string_view rest = bytes.substr(header.Size);
  const Masks masks = TRY(takeMasks(header, bytes, rest));
  const Palette palette = TRY(takePalette(header, rest));

  const size_t rows = static_cast<size_t>(header.Rows);
  const size_t colorRowSize = rowSize(header.Width, header.Depth);
  const size_t maskRowSize = rowSize(header.Width, 1);
  if (rest.size() < rows * (colorRowSize + maskRowSize)) return Errorf("truncated icon DIB pixels");
  auto image = engine::Image::TryCreate({header.Width, header.Rows});
  if (!image) return Errorf("out of memory");

  auto pixel = image->Pixels().begin();
  for (size_t y = 0; y < rows; ++y) {
    const size_t stored = header.BottomUp ? rows - 1 - y : y;
    const std::string_view colors = rest.substr(stored * colorRowSize);
    const std::string_view mask = rest.substr(rows * colorRowSize + stored * maskRowSize);
    for (size_t x = 0; x < static_cast<size_t>(header.Width); ++x, ++pixel) {
      if (packedValue(mask, x, 1) == 0) *pixel = engine::ToPixel(readColor(colors, x, header.Depth, masks, palette));
    }
  }
  return *std::move(image);
}

}  // namespace velqor::ui::branding
