#pragma once

#include "app/app.h"
#include "base/errors/result.h"

namespace velqor::ui {

// Opens the launcher's window, and returns once the user has closed it or the launcher is about to be replaced.
Status Run(app::App& app);

}  // namespace velqor::ui
