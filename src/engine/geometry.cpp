/*
 * Scales by the smaller of the two side ratios, so that neither side sticks out.
 */
#include "engine/geometry.h"

#include <cmath>

namespace velqor::engine {

Rect Rect::Fitted(Size shape) const {
  if (Empty() || shape.Width <= 0 || shape.Height <= 0) return {};
  const double scale = std::min(1.0 * Width() / shape.Width, 1.0 * Height() / shape.Height);
  // A side never rounds to nothing: 1000 by 1 in 100 by 100 gives 100 by 1.
  const auto scaled = [scale](int length) { return std::max(1, static_cast<int>(std::lround(length * scale))); };
  return Centered({scaled(shape.Width), scaled(shape.Height)});
}

}  // namespace velqor::engine
