#include "ui/widgets/click_guard.h"

#include "platform/window/window.h"

namespace velqor::ui::widgets {
namespace {

// Timed by when Windows took each press, not by when a frame got to it: that may be a frame later, and would make a
// double click that is just quick enough into two clicks.
bool within(std::optional<window::InputTime> first, std::optional<window::InputTime> second,
            std::chrono::milliseconds doubleClick) {
  return first && second && *second - *first < doubleClick;
}

}  // namespace

void ClickGuard::Press(const engine::Input& input) {
  if (input.MouseJustDown) Press(input, window::DoubleClickTime());
}

void ClickGuard::Press(const engine::Input& input, std::chrono::milliseconds doubleClick) {
  if (!input.MouseJustDown) return;
  const bool second = latest_ && !latest_->What.empty() && latest_->Place.Contains(input.Pointer()) &&
                      (input.DoubleClick || within(latest_->Time, input.PressTime, doubleClick));
  first_ = second ? latest_ : std::nullopt;
  latest_ = Click{input.PressTime, {}, {}};
}

bool ClickGuard::Allows(std::string_view what, engine::Rect place) {
  if (!latest_) return true;
  const bool meant = !first_ || first_->What == what;
  if (meant)
    latest_ = Click{latest_->Time, std::string(what), place};
  else
    refuse();
  return meant;
}

bool ClickGuard::AllowsSelecting(std::string_view what) {
  const bool meant = !first_ || first_->What == what;
  if (!meant) refuse();
  return meant;
}

void ClickGuard::Answered(const engine::Input& input, std::string_view what, engine::Rect place) {
  first_.reset();
  latest_ = Click{input.KeyTime, std::string(what), place};
}

// One that was refused counts as the click it was meant as, so that a third click does not act either.
void ClickGuard::refuse() {
  latest_->What = first_->What;
  latest_->Place = first_->Place;
}

}  // namespace velqor::ui::widgets
