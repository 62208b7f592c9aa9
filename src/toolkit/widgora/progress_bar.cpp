/*
 * Paints a bar that is either filled up to its value or crossed by a moving segment. The animation
 * has no timer: each draw places the segment by the time elapsed and asks for the next redraw.
 */
#include "toolkit/widgora/progress_bar.h"

#include <cmath>

namespace velqor::widgora {
namespace {

constexpr std::chrono::duration<double> SweepPeriod{1.4};  // there and back
constexpr double SweepShare = 0.35;
constexpr engine::Color PercentBackdrop{0, 0, 0, 120};

int shareOf(int length, double fraction) { return static_cast<int>(length * fraction); }

}  // namespace

void ProgressBar::SetValue(double value) {
  // NaN fails the comparison and so becomes 0, like a negative value.
  value_ = value > 0 ? std::min(value, 1.0) : 0;
  requestRedraw();
}

void ProgressBar::SetIndeterminate(bool on) {
  // Turning on a bar that is already on keeps the old start time, so the segment doesn't jump
  // back.
  if (on && !indeterminate_) animStart_ = std::chrono::steady_clock::now();
  show(indeterminate_, on);
}

void ProgressBar::DrawOffset(engine::Canvas canvas, engine::Point offset) {
  if (!IsVisible()) return;
  const engine::Rect bar = ToRect(GetResult(), offset);
  canvas.FillRect(bar, bgColor_);
  if (indeterminate_) {
    canvas.FillRect(SweepSegment(bar, std::chrono::steady_clock::now() - animStart_), fillColor_);
    // This request keeps the sweep going. An invisible bar returns before it and stops asking.
    return requestRedraw();
  }
  canvas.FillRect(engine::Rect::At(bar.TopLeft(), {shareOf(bar.Width(), value_), bar.Height()}), fillColor_);
  if (showPercent_) drawPercent(canvas, bar);
}

void ProgressBar::drawPercent(engine::Canvas canvas, engine::Rect bar) const {
  const std::string percent = fmt::format("{}%", std::lround(100 * value_));
  const auto [width, height] = MeasureText(percent);
  const auto box = engine::Rect::At(bar.Center() - engine::Point{width / 2, height / 2}, {width, height});
  canvas.FillRect(box.Inset(-3, -2), PercentBackdrop);
  DrawTextSprite(canvas, percent, DefaultTextColor, box.TopLeft());
}

engine::Rect SweepSegment(engine::Rect bar, std::chrono::duration<double> elapsed) {
  // The phase runs from 0 to 2, and its second half is mirrored for the way back. On a bar 200
  // wide the segment is 70, which leaves 130 to travel: after 0.35 s the phase is 0.5 and the
  // segment has moved 65.
  const double phase = 2 * std::fmod(elapsed / SweepPeriod, 1);
  const int width = shareOf(bar.Width(), SweepShare);
  const int travelled = shareOf(bar.Width() - width, phase > 1 ? 2 - phase : phase);
  return engine::Rect::At(bar.Left + travelled, bar.Top, width, bar.Height());
}

}  // namespace velqor::widgora
