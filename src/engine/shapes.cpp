/*
 * Paints shapes with soft edges by working out how much of each pixel they cover. The public
 * methods hand shade a box and a coverage function; shade fills a mask of bytes from it, and
 * BlendMask then blends the colour through that mask. Circles and lines treat a pixel as one unit
 * wide in the direction measured, which is close enough without exact areas.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/blend.h"
#include "engine/canvas.h"

namespace velqor::engine {
namespace {

double length(PointF vector) { return std::sqrt(vector.X * vector.X + vector.Y * vector.Y); }

// How much of a pixel with its middle at `position` lies between `from` and `to`.
double overlap(double position, double from, double to) {
  // From 2.25 to 10, the pixel at 2.5 spans 2 to 3 and gets 0.75. A pixel outside would come out
  // negative, hence the clamp.
  return std::max(0.0, std::min(position + 0.5, to) - std::max(position - 0.5, from));
}

// The whole pixels that a box touches within `bounds`.
Rect touched(PointF topLeft, PointF bottomRight, Rect bounds) {
  const auto within = [](double value, int low, int high) {
    // Limits the value before the cast, because converting a double beyond the range of int is
    // undefined. NaN fails the comparison and gives `low`.
    return value > low ? static_cast<int>(std::min<double>(value, high)) : low;
  };
  return {within(topLeft.X, bounds.Left, bounds.Right), within(topLeft.Y, bounds.Top, bounds.Bottom),
          within(std::ceil(bottomRight.X), bounds.Left, bounds.Right),
          within(std::ceil(bottomRight.Y), bounds.Top, bounds.Bottom)};
}

}  // namespace

// Paints a shape that lies within a box. `coverage` tells, from 0 to 1, how much of it is in the pixel around a point.
template <class Coverage>
void Canvas::shade(PointF topLeft, PointF bottomRight, Color color, Coverage coverage) const {
  const Rect box = touched(topLeft, bottomRight, bounds_);
  if (box.Empty()) return;
  std::vector<uint8_t> mask(static_cast<size_t>(box.Width() * box.Height()));
  uint8_t* next = mask.data();
  for (int y = box.Top; y < box.Bottom; ++y) {
    // Adding 0.5 rounds to the nearest step: a coverage of 0.5 gives 128, and 1 gives 255.
    // Coverage must stay within 0 to 1 to fit the byte.
    for (int x = box.Left; x < box.Right; ++x) *next++ = static_cast<uint8_t>(coverage({x + 0.5, y + 0.5}) * 255 + 0.5);
  }
  BlendMask({at(box.Left, box.Top), stride_}, box.Extent(), ToPixel(color), {mask.data(), box.Width()});
}

void Canvas::FillSmoothRect(PointF topLeft, PointF bottomRight, Color color) const {
  shade(topLeft, bottomRight, color, [=](PointF pixel) {
    return overlap(pixel.X, topLeft.X, bottomRight.X) * overlap(pixel.Y, topLeft.Y, bottomRight.Y);
  });
}

void Canvas::FillCircle(PointF center, double radius, Color color) const {
  const PointF corner{radius, radius};
  // The range starts at -radius because a pixel around the centre reaches past distance zero;
  // starting at 0 would leave a faint spot in the middle.
  shade(center - corner, center + corner, color,
        [=](PointF pixel) { return overlap(length(pixel - center), -radius, radius); });
}

void Canvas::StrokeCircle(PointF center, double radius, double width, Color color) const {
  // The stroke straddles the radius: 10 with a width of 4 covers 8 to 12.
  const double outer = radius + width / 2;
  const PointF corner{outer, outer};
  shade(center - corner, center + corner, color,
        [=](PointF pixel) { return overlap(length(pixel - center), outer - width, outer); });
}

void Canvas::StrokeLine(PointF from, PointF to, double width, Color color) const {
  const double distance = length(to - from);
  // Without a length there is no direction to divide out, so nothing is drawn.
  if (distance == 0) return;
  const PointF along{(to.X - from.X) / distance, (to.Y - from.Y) / distance};
  const double half = width / 2;
  const PointF topLeft{std::min(from.X, to.X) - half, std::min(from.Y, to.Y) - half};
  const PointF bottomRight{std::max(from.X, to.X) + half, std::max(from.Y, to.Y) + half};
  shade(topLeft, bottomRight, color, [=](PointF pixel) {
    const PointF offset = pixel - from;
    // The first product is the distance along the line, the second the distance from it. For (0,
    // 0) to (10, 0) with width 1, the pixel at (3.5, 0.5) gets 1 times 0.5.
    return overlap(offset.X * along.X + offset.Y * along.Y, 0, distance) *
           overlap(offset.X * along.Y - offset.Y * along.X, -half, half);
  });
}

}  // namespace velqor::engine
