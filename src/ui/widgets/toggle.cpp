#include "ui/widgets/toggle.h"

namespace velqor::ui::widgets {
namespace {

widgora::Toggle& mirrored(widgora::Toggle& kit, const Toggle& toggle) {
  kit.SetOn(toggle.On);
  kit.SetEnabled(!toggle.Disabled);
  kit.SetBounds(toggle.Rect);
  return kit;
}

}  // namespace

bool Toggle::Update(const Input& input, ClickGuard& guard, std::string_view what) {
  if (!state_.kit) state_.kit = std::make_unique<widgora::Toggle>();
  widgora::Toggle& kit = mirrored(*state_.kit, *this);
  const auto send = [&](widgora::MouseEventType type) {
    kit.HandleMouseEvent(widgora::NewMouseEvent(type, input, kit.GetResult()));
  };

  // Every time, since a disabled toggle does not notice the pointer come and go.
  send(input.InRect(Rect) ? widgora::MouseEventEnter : widgora::MouseEventLeave);
  if (input.MouseJustDown) send(widgora::MouseEventDown);
  if (input.MouseJustUp) send(widgora::MouseEventUp);

  // The kit is set back to On at the next update, so a refused flip leaves no trace.
  if (kit.On() == On || !guard.Allows(what, Rect)) return false;
  On = kit.On();
  if (const auto onChange = OnChange) onChange(On);
  return true;
}

void Toggle::Draw(engine::Canvas canvas) const {
  static widgora::Toggle untouched;
  mirrored(state_.kit ? *state_.kit : untouched, *this).Draw(canvas);
}

}  // namespace velqor::ui::widgets
