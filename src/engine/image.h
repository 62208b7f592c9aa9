#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <utility>

#include "engine/color.h"
#include "engine/geometry.h"

namespace velqor::engine {

enum class Filter { Linear, CatmullRom };

// A picture in memory, with its top-left corner at (0, 0). To paint on it, make a Canvas of it.
class Image {
 public:
  // An image without pixels.
  Image() = default;

  // Fully transparent. Like any other allocation, it ends the program when memory runs out.
  explicit Image(Size size);

  Image(Image&& other) noexcept { *this = std::move(other); }
  Image& operator=(Image&& other) noexcept;

  // For a size that comes from outside: none when memory runs out.
  static std::optional<Image> TryCreate(Size size);

  // Takes over pixels that were allocated with malloc.
  static Image Adopt(Pixel* pixels, Size size);

  int Width() const { return size_.Width; }
  int Height() const { return size_.Height; }
  Size Extent() const { return size_; }
  Rect Bounds() const { return Rect::At({}, size_); }
  bool Empty() const { return Bounds().Empty(); }

  // Row after row from the top, without gaps.
  std::span<const Pixel> Pixels() const { return {pixels_.get(), offset(0, Height())}; }
  std::span<Pixel> Pixels();

  // The point must lie within the image.
  Color At(int x, int y) const { return ToColor(Pixels()[offset(x, y)]); }
  void Set(int x, int y, Color color) { Pixels()[offset(x, y)] = ToPixel(color); }

  // The smallest rectangle around all pixels that differ from the background; all zero when none does.
  Rect PaintedArea(Color background = Transparent) const;

  // The whole picture stretched to another size.
  Image Scaled(Size size, Filter filter) const;

  // Like Scaled, into an image that exists already.
  void ScaleInto(Image& target, Filter filter) const;

  // Compares sizes and pixels.
  bool operator==(const Image& other) const;

 private:
  friend class Canvas;

  struct Free {
    void operator()(Pixel* pixels) const;
  };

  size_t offset(int x, int y) const { return static_cast<size_t>(y * Width() + x); }

  // The picture as it is drawn at a size, from `copies_` when possible.
  const Image& atSize(Size size) const;

  Size size_;
  std::unique_ptr<Pixel[], Free> pixels_;
  mutable std::unique_ptr<Image> copies_;  // a short chain of scaled copies, the newest first
};

}  // namespace velqor::engine
