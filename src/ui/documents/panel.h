#pragma once

#include "engine/input.h"
#include "ui/core/context.h"
#include "ui/documents/view.h"

// What the document dialog and the INI dialog share.
namespace velqor::ui::documents {

// The panel, and the places in it that each dialog narrows or divides further.
struct PanelLayout {
  explicit PanelLayout(engine::Rect window);

  engine::Rect Panel;
  engine::Rect Title;
  engine::Rect View;
  engine::Rect Buttons;
};

// Gives the view the input, and returns what is left of it for the buttons.
engine::Input UpdateView(core::Context& context, ReadmeView& view, engine::Rect rect, const engine::Input& input);

}  // namespace velqor::ui::documents
