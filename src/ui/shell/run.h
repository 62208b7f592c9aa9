#pragma once

#include <functional>

#include "app/app.h"
#include "base/errors/result.h"

namespace velqor::ui {

// Shows the launcher's window, and returns once the user has closed it or the launcher is about to be replaced.
using ShowApp = std::function<Status(app::App& app)>;

// Loads the theme and opens the window, hidden, which takes about as long as opening the App; so the launcher does
// both at once, and shows the window once the App is open.
Result<ShowApp> Prepare();

}  // namespace velqor::ui
