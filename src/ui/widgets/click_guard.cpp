#include "ui/widgets/click_guard.h"

#include "platform/window/window.h"

namespace velqor::ui::widgets {

void ClickGuard::Update(const engine::Input& input) {
  if (input.MouseJustDown) Update(input, Clock::now(), window::DoubleClickTime());
}

void ClickGuard::Update(const engine::Input& input, Clock::time_point now, Clock::duration doubleClick) {
  if (!input.MouseJustDown) return;
  const bool second = latest_ && !latest_->What.empty() && latest_->Place.Contains(input.Pointer()) &&
                      now - latest_->Time < doubleClick;
  first_ = second ? latest_ : std::nullopt;
  latest_ = Click{now, {}, {}};
}

bool ClickGuard::Allows(std::string_view what, engine::Rect place) {
  if (!latest_) return true;
  // One that was refused counts as the click it was meant as, so that a third click does not act either.
  const bool meant = !first_ || first_->What == what;
  latest_->What = meant ? std::string(what) : first_->What;
  latest_->Place = meant ? place : first_->Place;
  return meant;
}

}  // namespace velqor::ui::widgets
