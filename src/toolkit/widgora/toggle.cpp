/*
 * Flips a two-state control by mouse or Space and paints it as a switch or as a round indicator. A
 * press arms it, a release inside flips it, and leaving it in between disarms it. Both inputs go
 * through flip, which changes the state before it tells the owner. Colours are worked out from the
 * current state at every draw.
 */
#include "toolkit/widgora/toggle.h"

#include "toolkit/widgora/paint.h"

namespace velqor::widgora {
namespace {

constexpr engine::Color TrackColor{110, 110, 120};
constexpr engine::Color TrackOnColor{76, 175, 80};
constexpr engine::Color TrackHoverColor{130, 130, 142};
constexpr engine::Color TrackOnHoverColor{111, 214, 148};
constexpr engine::Color TrackDisabledColor{80, 84, 92};
constexpr engine::Color KnobColor{240, 243, 248};
constexpr engine::Color KnobDisabledColor{140, 146, 156};
constexpr engine::Color DotOffColor{70, 70, 80};

constexpr int KnobMargin = 3;

}  // namespace

bool Toggle::HandleMouseEvent(const MouseEvent& event) {
  if (!IsEnabled()) return false;
  const trellix::Result box = GetResult();
  // Local coordinates start at the widget's corner, so the box is tested at 0, 0.
  const bool inside = trellix::Result{0, 0, box.Width, box.Height}.Contains(event.LocalX, event.LocalY);
  switch (event.Type) {
    case MouseEventMove:
    case MouseEventEnter: hover_ = true; return false;
    case MouseEventLeave: hover_ = armed_ = false; return false;
    case MouseEventDown: armed_ |= inside; return true;
    case MouseEventUp:
      // Disarmed before the flip, whose callback may destroy the toggle; nothing after it reads a
      // member. A release outside disarms without flipping.
      if (std::exchange(armed_, false) && inside) flip();
      return true;
    // The release has already flipped it, and flipping here as well would undo that.
    case MouseEventClick: return true;
    default: return false;
  }
}

bool Toggle::HandleKeyEvent(const KeyEvent& event) {
  if (event.Key != engine::Key::Space) return false;
  // A disabled toggle still consumes Space, though it lets mouse events pass.
  if (IsEnabled()) flip();
  return true;
}

void Toggle::flip() {
  SetOn(!on_);
  // Calls a copy, so the callback can be replaced while it runs.
  if (const auto onChange = onChange_) onChange(on_);
}

void Toggle::DrawOffset(engine::Canvas canvas, engine::Point offset) {
  const engine::Rect rect = ToRect(GetResult(), offset);
  if (!IsVisible() || rect.Empty()) return;
  if (style_ == ToggleIndicator) return drawIndicator(canvas, rect);
  drawSwitch(canvas, rect);
}

engine::Color Toggle::trackColor() const {
  // Tested before hover_, which keeps its last value while a disabled toggle ignores the mouse.
  if (!IsEnabled()) return TrackDisabledColor;
  if (hover_) return on_ ? TrackOnHoverColor : TrackHoverColor;
  return on_ ? TrackOnColor : TrackColor;
}

engine::Color Toggle::knobColor() const { return IsEnabled() ? KnobColor : KnobDisabledColor; }

void Toggle::drawSwitch(engine::Canvas canvas, engine::Rect rect) const {
  // At 44 by 24 the radius is 12: two circles centred 12 from the ends, joined by a rectangle 20
  // wide.
  const int radius = rect.Height() / 2;
  const engine::Point left{rect.Left + radius, rect.Top + radius};
  const engine::Point right{rect.Right - radius, rect.Top + radius};
  canvas.FillCircle(left, radius, trackColor());
  canvas.FillCircle(right, radius, trackColor());
  canvas.FillRect(rect.Inset(radius, 0), trackColor());
  if (focused_) DrawFocusRing(canvas, rect, HighlightColor);
  // The knob's radius is then 9. At a height below 8 no knob is drawn.
  if (radius > KnobMargin) canvas.FillCircle(on_ ? right : left, radius - KnobMargin, knobColor());
}

void Toggle::drawIndicator(engine::Canvas canvas, engine::Rect rect) const {
  const engine::PointF center{rect.Left + rect.Width() / 2.0, rect.Top + rect.Height() / 2.0};
  const double half = rect.Height() / 2.0;
  // The margin makes room for the focus ring: a height of 24 gives a radius of 9 and a ring at 11,
  // within the half height of 12.
  const double radius = half > KnobMargin ? half - KnobMargin : half;
  canvas.FillCircle(center, radius, trackColor());
  if (focused_) canvas.StrokeCircle(center, radius + 2, 1, HighlightColor);
  // A radius of 9 holds a dot of 6. At 3 the margin would leave nothing, so half the radius, 1.5,
  // is used.
  canvas.FillCircle(center, radius - KnobMargin < 1 ? radius / 2 : radius - KnobMargin,
                    on_ ? knobColor() : DotOffColor);
}

}  // namespace velqor::widgora
