#pragma once

#include <initializer_list>
#include <string_view>
#include <utility>

#include "ui/core/context.h"
#include "ui/widgets/button.h"
#include "ui/widgets/combo_box.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/toggle.h"

namespace velqor::ui::screens {

// One update's input on its way through the controls of a form. Each call places a control, asks for the hand cursor
// over it, gives it the input, and tells what the user did with it. Every press that a control takes is named to the
// window's guard by `what`, which holds what the control acts on, so that the next press can be a second click.
class FormInput {
 public:
  FormInput(core::Context& context, engine::Input input) : context_(context), input_(std::move(input)) {}

  // Call it first: a click on the drop-down reaches no later control, and takes the focus from the form's fields.
  bool Chosen(widgets::ComboBox& dropDown, engine::Rect rect, std::string_view what,
              std::initializer_list<widgets::TextField*> fields);

  // The label is in English.
  bool Clicked(widgets::Button& button, engine::Rect rect, std::string_view label);

  // For what is no widget, and acts when the mouse button is released over it.
  bool Released(engine::Rect rect, std::string_view what);

  bool Flipped(widgets::Toggle& toggle, engine::Rect rect, std::string_view what);

  struct Typing {
    bool Edited = false;
    bool Submitted = false;
  };
  Typing Typed(widgets::TextField& field, engine::Rect rect, std::string_view what);

  bool Pressed(engine::Key key) const { return input_.JustPressed(key); }

 private:
  core::Context& context_;
  engine::Input input_;
};

}  // namespace velqor::ui::screens
