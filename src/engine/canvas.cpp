#include "engine/canvas.h"

#include "base/text/utf8.h"
#include "engine/blend.h"
#include "engine/face.h"

namespace velqor::engine {
namespace {

// The rows of values that would cover `whole`, from the corner of the `part` that is visible.
template <class Value>
Rows<const Value> visibleRows(const Value* values, Rect whole, Rect part) {
  const Point skipped = part.TopLeft() - whole.TopLeft();
  return {values + skipped.Y * whole.Width() + skipped.X, whole.Width()};
}

}  // namespace

Canvas Canvas::Clipped(Rect rect) const {
  Canvas clipped = *this;
  clipped.bounds_ = bounds_.Intersect(rect);
  return clipped;
}

void Canvas::FillRect(Rect rect, Color color) const {
  const Rect part = rect.Intersect(bounds_);
  BlendColor({at(part.Left, part.Top), stride_}, part.Extent(), ToPixel(color));
}

void Canvas::StrokeRect(Rect rect, Color color) const {
  const Rect inside = rect.Inset(1);
  if (inside.Empty()) return FillRect(rect, color);
  FillRect({rect.Left, rect.Top, rect.Right, inside.Top}, color);
  FillRect({rect.Left, inside.Top, inside.Left, inside.Bottom}, color);
  FillRect({inside.Right, inside.Top, rect.Right, inside.Bottom}, color);
  FillRect({rect.Left, inside.Bottom, rect.Right, rect.Bottom}, color);
}

void Canvas::DrawImage(const Image& image, Point topLeft) const {
  const Rect whole = image.Bounds().Moved(topLeft);
  const Rect part = whole.Intersect(bounds_);
  if (part.Empty()) return;
  BlendPixels({at(part.Left, part.Top), stride_}, part.Extent(), visibleRows(image.Pixels().data(), whole, part));
}

void Canvas::DrawScaled(const Image& image, Rect rect) const {
  if (!rect.Intersect(bounds_).Empty()) DrawImage(image.atSize(rect.Extent()), rect.TopLeft());
}

void Canvas::DrawText(const Face& face, std::string_view text, Point pen, Color color) const {
  // No glyph strays further than this from its pen.
  const Rect reach = bounds_.Inset(-2 * face.size_);
  if (bounds_.Empty() || pen.Y < reach.Top || pen.Y > reach.Bottom) return;

  constexpr Fixed PhaseWidth = ToFixed(1) / Face::Phases;
  const Pixel ink = ToPixel(color);
  Face::Pen line{ToFixed(pen.X) + PhaseWidth / 2};
  while (!text.empty() && Floor(line.X) < reach.Right) {
    line = face.After(line, text::TakeCharacter(text));
    const Fixed start = line.X - line.Last->Advance;
    const GlyphMask& mask = face.mask(*line.Last, static_cast<int>((start & 63) / PhaseWidth));
    const Rect whole = mask.Bounds.Moved({Floor(start), pen.Y});
    const Rect part = whole.Intersect(bounds_);
    if (part.Empty()) continue;
    BlendMask({at(part.Left, part.Top), stride_}, part.Extent(), ink, visibleRows(mask.Coverage.data(), whole, part));
  }
}

}  // namespace velqor::engine
