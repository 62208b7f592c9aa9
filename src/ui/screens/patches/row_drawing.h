#pragma once

#include "app/patch_view.h"
#include "ui/core/context.h"
#include "ui/screens/look.h"

namespace velqor::ui::screens {

struct RowLook {
  bool Selected = false;
  bool Hovered = false;
  bool Odd = false;
  bool ControlHovered = false;  // the pointer is on its switch or its button
};

// All of a row but the loader's drop-down.
void DrawPatchRow(Painter paint, const core::Context& context, const app::PatchView& row, engine::Rect slot,
                  RowLook look);

}  // namespace velqor::ui::screens
