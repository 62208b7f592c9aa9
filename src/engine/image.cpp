/*
 * Allocates, scales, searches and compares pictures, each of which owns one block of pixels from
 * the malloc family. Resizing runs through ScaleInto, and atSize keeps its results in a chain of
 * copies that hangs from the picture itself. Asking for writable pixels drops that chain, since
 * the copies would no longer match.
 */
#include "engine/image.h"

#include <stb_image_resize2.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace velqor::engine {
namespace {

// Keeps every byte offset within an int.
constexpr int64_t MaxPixels = INT32_MAX / sizeof(Pixel);

// A sharpening filter can overshoot, and leave a channel brighter than its alpha allows.
Pixel limitedToAlpha(Pixel pixel) {
  // With an alpha of 0x80, 0x80FF4020 becomes 0x80804020: only the channel above the alpha is cut.
  const Pixel alpha = pixel >> 24;
  if (alpha == 255) return pixel;
  const auto channel = [&](int shift) { return std::min(pixel >> shift & 0xFF, alpha) << shift; };
  return alpha << 24 | channel(16) | channel(8) | channel(0);
}

}  // namespace

void Image::Free::operator()(Pixel* pixels) const { std::free(pixels); }

Image::Image(Size size) : Image(TryCreate(size).value()) {}

Image& Image::operator=(Image&& other) noexcept {
  // The source drops to zero size along with its pixels; a defaulted move would leave it a size
  // with nothing behind it.
  size_ = std::exchange(other.size_, {});
  pixels_ = std::move(other.pixels_);
  copies_ = std::move(other.copies_);
  return *this;
}

std::optional<Image> Image::TryCreate(Size size) {
  if (size.Width <= 0 || size.Height <= 0) return Image();
  // Multiplied in 64 bits, because 65536 by 65536 does not fit in an int and has to reach the
  // limit check intact.
  const int64_t count = int64_t{size.Width} * size.Height;
  void* pixels = count <= MaxPixels ? std::calloc(static_cast<size_t>(count), sizeof(Pixel)) : nullptr;
  if (pixels == nullptr) return std::nullopt;
  return Adopt(static_cast<Pixel*>(pixels), size);
}

Image Image::Adopt(Pixel* pixels, Size size) {
  Image image;
  image.size_ = size;
  image.pixels_.reset(pixels);
  return image;
}

std::span<Pixel> Image::Pixels() {
  // This happens when the span is taken, not when it is written to, so take a new span to paint
  // after atSize has run.
  copies_.reset();
  return {pixels_.get(), offset(0, Height())};
}

Rect Image::PaintedArea(Color background) const {
  const Pixel unpainted = ToPixel(background);
  // Starts with crossed edges, so the first differing pixel sets all four, and a picture without
  // one ends up as all zero.
  Rect area{Width(), Height(), 0, 0};
  for (int y = 0; y < Height(); ++y) {
    for (int x = 0; x < Width(); ++x) {
      if (pixels_[offset(x, y)] == unpainted) continue;
      area = {std::min(area.Left, x), std::min(area.Top, y), std::max(area.Right, x + 1), y + 1};
    }
  }
  return area.Intersect(Bounds());
}

Image Image::Scaled(Size size, Filter filter) const {
  Image scaled(size);
  ScaleInto(scaled, filter);
  return scaled;
}

void Image::ScaleInto(Image& target, Filter filter) const {
  if (Empty() || target.Empty()) return;
  const std::span<Pixel> pixels = target.Pixels();
  if (target.size_ == size_) {
    std::ranges::copy(Pixels(), pixels.begin());
    return;
  }
  stbir_resize(pixels_.get(), Width(), Height(), 0, pixels.data(), target.Width(), target.Height(), 0, STBIR_BGRA_PM,
               STBIR_TYPE_UINT8, STBIR_EDGE_CLAMP,
               filter == Filter::Linear ? STBIR_FILTER_TRIANGLE : STBIR_FILTER_CATMULLROM);
  std::ranges::transform(pixels, pixels.begin(), limitedToAlpha);
}

bool Image::operator==(const Image& other) const {
  return size_ == other.size_ && std::ranges::equal(Pixels(), other.Pixels());
}

const Image& Image::atSize(Size size) const {
  if (size == size_) return *this;
  // A hit is not moved to the front, so age and not use decides which copy goes.
  for (const Image* older = copies_.get(); older != nullptr; older = older->copies_.get()) {
    if (older->size_ == size) return *older;
  }
  // Two are enough for a picture that is shown both in a list and beside it.
  auto newest = std::make_unique<Image>(Scaled(size, Filter::Linear));
  // With copies B and A in the chain, a new size C drops A and leaves C and B. References to A end
  // here.
  if (copies_) copies_->copies_.reset();
  newest->copies_ = std::move(copies_);
  copies_ = std::move(newest);
  return *copies_;
}

}  // namespace velqor::engine
