/*
 * Does the slow loading up front and returns a function that later builds the UI around an App and
 * runs the window's loop.
 */
#include "ui/shell/run.h"

#include <memory>

#include "core/version/version.h"
#include "engine/frame_loop.h"
#include "ui/shell/ui.h"
#include "ui/theme/theme.h"

namespace velqor::ui {

Result<ShowApp> Prepare() {
  std::shared_ptr<const theme::Theme> theme = TRY(theme::Load(), "load theme");
  auto screen =
      std::make_shared<engine::Screen>(TRY(engine::Screen::Open("Velqor Launcher " + version::Label(), StartSize)));
  // The closure keeps the theme and the screen alive, in shared pointers because std::function
  // needs it to be copyable.
  return ShowApp([theme = std::move(theme), screen = std::move(screen)](app::App& app) {
    UI ui(app, *theme);
    return screen->Run(ui);
  });
}

}  // namespace velqor::ui
