/*
 * Runs one frame of a button and marks the context dirty on a click.
 */
#include "ui/core/controls.h"

namespace velqor::ui::core {

bool UpdateButton(Context& context, widgets::Button& button, engine::Rect rect, const engine::Input& input,
                  std::string_view what) {
  // Comes first, since hovering and clicking are judged by these bounds.
  button.SetBounds(rect);
  if (button.Hovered(input)) context.Hand = true;
  const bool clicked = button.Update(input, context.Clicks, what.empty() ? button.Text : what).Clicked;
  if (clicked) context.MarkDirty();
  return clicked;
}

}  // namespace velqor::ui::core
