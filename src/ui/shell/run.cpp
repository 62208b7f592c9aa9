#include "ui/shell/run.h"

#include "core/version/version.h"
#include "engine/frame_loop.h"
#include "ui/shell/ui.h"
#include "ui/theme/theme.h"

namespace velqor::ui {

Status Run(app::App& app) {
  const auto theme = TRY(theme::Load(), "load theme");
  UI ui(app, *theme);
  return engine::Run(ui, "Velqor Launcher " + version::Label(), StartSize);
}

}  // namespace velqor::ui
