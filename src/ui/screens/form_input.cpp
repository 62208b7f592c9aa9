#include "ui/screens/form_input.h"

#include <string>

#include "ui/core/controls.h"

namespace velqor::ui::screens {

bool FormInput::Chosen(widgets::ComboBox& dropDown, engine::Rect rect, std::string_view what,
                       std::initializer_list<widgets::TextField*> fields) {
  dropDown.Rect = rect;
  const bool hovered = dropDown.Hovered(input_);
  const std::string before = dropDown.Value;
  if (dropDown.Update(input_, context_.Clicks, what)) context_.MarkDirty();
  if (!hovered) return false;

  context_.Hand = true;
  if (input_.MouseJustDown) {
    for (widgets::TextField* field : fields) field->Blur();
  }
  input_.MouseJustDown = input_.MouseJustUp = false;
  return dropDown.Value != before;
}

bool FormInput::Clicked(widgets::Button& button, engine::Rect rect, std::string_view label) {
  button.Text = context_.T(label);
  return core::UpdateButton(context_, button, rect, input_);
}

bool FormInput::Released(engine::Rect rect, std::string_view what) {
  if (!input_.InRect(rect)) return false;
  context_.Hand = true;
  return input_.MouseJustUp && context_.Clicks.Allows(what, rect);
}

bool FormInput::Flipped(widgets::Toggle& toggle, engine::Rect rect, std::string_view what) {
  toggle.Rect = rect;
  context_.Hand |= toggle.Hovered(input_);
  return toggle.Update(input_, context_.Clicks, what);
}

FormInput::Typing FormInput::Typed(widgets::TextField& field, engine::Rect rect, std::string_view what) {
  field.Rect = rect;
  context_.Hand |= field.Hovered(input_);
  const std::string before = field.Text;
  const auto outcome = field.Update(input_, context_.Theme, context_.Clicks, what);
  if (outcome.Changed) context_.MarkDirty();
  return {.Edited = field.Text != before, .Submitted = outcome.Submitted};
}

}  // namespace velqor::ui::screens
