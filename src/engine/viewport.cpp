#include "engine/viewport.h"

#include <cmath>

namespace velqor::engine {
namespace {

// On a scaled display the logical size is rounded, which must not leave a sliver of the window bare.
constexpr int RoundingSlack = 4;

int unscaled(int offset, int shown, int logical) {
  return static_cast<int>(std::floor((offset + 0.5) * logical / shown));
}

}  // namespace

Viewport::Viewport(Size logical, Size window) : logical_(logical), area_(Rect::At({}, window).Fitted(logical)) {
  const int bare = window.Width - area_.Width() + window.Height - area_.Height();
  if (area_.Extent() != logical && bare <= RoundingSlack) area_ = Rect::At({}, window);
}

Point Viewport::ToLogical(Point point) const {
  if (area_.Empty()) return point;
  return {unscaled(point.X - area_.Left, area_.Width(), logical_.Width),
          unscaled(point.Y - area_.Top, area_.Height(), logical_.Height)};
}

}  // namespace velqor::engine
