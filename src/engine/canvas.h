#pragma once

#include <string_view>

#include "engine/color.h"
#include "engine/geometry.h"
#include "engine/image.h"

namespace velqor::engine {

class Face;

// The part of an image that may be painted. It is a view: pass it by value, and don't keep it beyond the drawing at
// hand. Everything is laid over what is there, by its alpha, and is cut off at Bounds.
class Canvas {
 public:
  Canvas(Image& image) : pixels_(image.Pixels().data()), stride_(image.Width()), bounds_(image.Bounds()) {}

  Rect Bounds() const { return bounds_; }

  // The sub-image within `rect`. Coordinates stay those of the whole image.
  Canvas Clipped(Rect rect) const;

  // Whole pixels, without anti-aliasing. The stroke is the outermost pixel of the rectangle.
  void Fill(Color color) const { FillRect(bounds_, color); }
  void FillRect(Rect rect, Color color) const;
  void StrokeRect(Rect rect, Color color) const;

  // Anti-aliased. A stroke lies half on either side of its path, and a line ends flat at its two points.
  void FillSmoothRect(PointF topLeft, PointF bottomRight, Color color) const;
  void FillCircle(PointF center, double radius, Color color) const;
  void StrokeCircle(PointF center, double radius, double width, Color color) const;
  void StrokeLine(PointF from, PointF to, double width, Color color) const;

  void DrawImage(const Image& image, Point topLeft) const;

  // Stretches the image over `rect` with linear filtering. The image remembers the result for the next time.
  void DrawScaled(const Image& image, Rect rect) const;

  // One kerned line of text. `pen` is its left end, on the baseline.
  void DrawText(const Face& face, std::string_view text, Point pen, Color color) const;

 private:
  Pixel* at(int x, int y) const { return pixels_ + y * stride_ + x; }

  template <class Coverage>
  void shade(PointF topLeft, PointF bottomRight, Color color, Coverage coverage) const;

  Pixel* pixels_;
  int stride_;
  Rect bounds_;
};

}  // namespace velqor::engine
