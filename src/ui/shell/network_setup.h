#pragma once

#include "ui/shell/shell_context.h"

namespace velqor::ui {

// Opens the first of the first-run questions while they are unanswered and no dialog is open. Tells whether it did.
bool SyncNetworkSetup(ShellContext& context);

}  // namespace velqor::ui
