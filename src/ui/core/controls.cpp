#include "ui/core/controls.h"

namespace velqor::ui::core {

bool UpdateButton(Context& context, widgets::Button& button, engine::Rect rect, const engine::Input& input) {
  button.SetBounds(rect);
  if (button.Hovered(input)) context.Hand = true;
  const bool clicked = button.Update(input).Clicked;
  if (clicked) context.MarkDirty();
  return clicked;
}

}  // namespace velqor::ui::core
