#pragma once

#include "app/patch_view.h"
#include "ui/core/context.h"
#include "ui/screens/patches/page.h"

// The two texts that the detail pane scrolls.
namespace velqor::ui::screens {

// Walks the dependencies of all the frame's patches. The row is one of them, or the loader's.
Page DetailsPage(const core::Context& context, const app::PatchView& row, int width);

Page ChangelogPage(const core::Context& context, const app::ReleaseHistory& history, int width);

}  // namespace velqor::ui::screens
