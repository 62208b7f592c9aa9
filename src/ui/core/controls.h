#pragma once

#include "engine/input.h"
#include "ui/core/context.h"
#include "ui/widgets/button.h"

namespace velqor::ui::core {

// For whatever must not react in this frame: nothing is pressed, and the pointer is outside the window.
inline engine::Input NoInput() { return {.MouseX = -1, .MouseY = -1}; }

// Places a button, asks for the hand cursor over it, and gives it the input. Tells whether it was clicked, which the
// window's guard allows only for the control that a double click began on. `what` names the control together with what
// it acts on; without it the button goes by its text.
bool UpdateButton(Context& context, widgets::Button& button, engine::Rect rect, const engine::Input& input,
                  std::string_view what = {});

}  // namespace velqor::ui::core
