#pragma once

#include "app/patch_view.h"
#include "ui/core/context.h"
#include "ui/screens/look.h"

namespace velqor::ui::screens {

// The part of the detail pane that does not scroll: the name, the status, the file and the versions.
void DrawDetailHeader(Painter paint, const core::Context& context, const app::PatchView& row, engine::Rect header);

}  // namespace velqor::ui::screens
