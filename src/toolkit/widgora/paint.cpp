/*
 * Turns layout boxes into pixel rectangles and paints borders from four filled strips, with
 * coordinates limited before any int arithmetic is done on them.
 */
#include "toolkit/widgora/paint.h"

#include "toolkit/trellix/numbers.h"

namespace velqor::widgora {
namespace {

// At most 2^28 either way, so the sum of two such numbers is at most 2^29 and still fits an int.
int drawable(int64_t pixels) {
  constexpr int64_t Limit = 1 << 28;
  return static_cast<int>(std::clamp(pixels, -Limit, Limit));
}

}  // namespace

engine::Rect ToRect(const trellix::Result& box, engine::Point offset) {
  const int64_t x = int64_t{box.X} + offset.X;
  const int64_t y = int64_t{box.Y} + offset.Y;
  return {drawable(x), drawable(y), drawable(x + box.Width), drawable(y + box.Height)};
}

void DrawBorderRect(engine::Canvas canvas, engine::Rect rect, engine::Color color, double width) {
  // A width of 2.7 paints 2 pixels; 0.9 becomes 0 and paints nothing.
  const int thickness = drawable(trellix::Truncate(width));
  if (thickness <= 0 || rect.Empty()) return;
  canvas.FillRect({rect.Left, rect.Top, rect.Right, rect.Top + thickness}, color);
  canvas.FillRect({rect.Left, rect.Bottom - thickness, rect.Right, rect.Bottom}, color);
  canvas.FillRect({rect.Left, rect.Top, rect.Left + thickness, rect.Bottom}, color);
  canvas.FillRect({rect.Right - thickness, rect.Top, rect.Right, rect.Bottom}, color);
}

}  // namespace velqor::widgora
