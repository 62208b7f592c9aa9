#include "ui/widgets/scrollbar.h"

#include <utility>

namespace velqor::ui::widgets {
namespace {

// value × numerator / denominator, to the nearest whole number.
int rescale(int64_t value, int64_t numerator, int64_t denominator) {
  return static_cast<int>((value * numerator + denominator / 2) / denominator);
}

}  // namespace

Scrollbar::Scrollbar(engine::Rect track, int viewport, int content, int minThumb) {
  if (track.Empty() || track.Height() <= 1 || viewport <= 0 || content <= viewport) return;
  const auto proportional = static_cast<int>(int64_t{viewport} * track.Height() / content);
  track_ = track;
  thumbHeight_ = std::clamp(std::max(proportional, minThumb), 1, track.Height() - 1);
  maxOffset_ = content - viewport;
}

engine::Rect Scrollbar::Thumb(int offset) const {
  if (track_.Empty()) return {};
  const int top = track_.Top + rescale(std::clamp(offset, 0, maxOffset_), travel(), maxOffset_);
  return {track_.Left, top, track_.Right, top + thumbHeight_};
}

int Scrollbar::OffsetAt(int64_t y) const {
  return track_.Empty() ? 0 : rescale(std::clamp<int64_t>(y - track_.Top, 0, travel()), maxOffset_, travel());
}

void Scrollbar::Draw(engine::Canvas canvas, int offset, engine::Color track, engine::Color thumb) const {
  canvas.FillRect(track_, track);
  canvas.FillRect(Thumb(offset), thumb);
}

ScrollbarDrag::Outcome ScrollbarDrag::Update(const Input& input, const Scrollbar& bar, int offset, ClickGuard& guard,
                                             std::string_view what) {
  if (bar.Track().Empty()) return {offset, std::exchange(Active, false)};

  bool follow = false;
  if (Active) {
    Active = input.MouseDown && !input.MouseJustUp;
    follow = (input.MouseDown || input.MouseJustUp) && input.MouseY != state_.lastY;
  } else {
    if (!input.MouseJustDown || !input.InRect(bar.Track()) || !guard.Allows(what, bar.Track())) return {offset, false};
    const engine::Rect thumb = bar.Thumb(offset);
    Active = true;
    follow = !input.InRect(thumb);
    state_.grabY = follow ? thumb.Height() / 2 : input.MouseY - thumb.Top;
  }
  state_.lastY = input.MouseY;
  return {follow ? bar.OffsetAt(int64_t{input.MouseY} - state_.grabY) : offset, true};
}

}  // namespace velqor::ui::widgets
